#pragma once

#include <memory>
#include <string>

#include "server/store/store.h"
#include "server/wire_game.h"

namespace stackmate::test {

// A client on `port` that said hello and then registered (`10`) or signed in (`11`) as `name`
// with `password`, checked as it goes; the session's token in `token` when given.
// (registering, it checks that the account has the name as sent)
std::unique_ptr<WireClient> AccountClient(unsigned short port, const std::string& name,
                                          const std::string& password, bool registering,
                                          std::string* token = nullptr);

// Ann (on `annPort`) asks for a rated match of `variant` before Bob (on `bobPort`); both are
// signed in. The match by seat, checked: each gets `0` and then both seats' ratings (`14`).
Match PairRated(std::unique_ptr<WireClient> ann, std::unique_ptr<WireClient> bob, int variant = 0);

// After one turn, the player of `loser` concedes (a rematch vote during the game): the game is
// over with the other seat winning.
void PlayAndConcede(Match& m, int loser);

// The rating change both seats are sent once the game is rated: "15 B0 A0 B1 A1".
std::string RatingChange(WireClient& client);

// The store of `target` ("sqlite:PATH" or a PostgreSQL URL), opened for the test to look in.
std::unique_ptr<server::store::Store> OpenStore(const std::string& target);

}  // namespace stackmate::test
