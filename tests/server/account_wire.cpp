/*
 * Drives accounts and rated matches over the wire protocol for the server tests, checking replies
 * on the way. AccountClient yields a signed-in connection, PairRated takes two of those and seats
 * them, PlayAndConcede ends their game and RatingChange waits for its result. The steps before
 * RatingChange read the frames in the order they come, because one left unread would be taken for
 * the next step's answer.
 */
#include "server/account_wire.h"

#include <gtest/gtest.h>

#include <thread>

namespace stackmate::test {

std::unique_ptr<WireClient> AccountClient(unsigned short port, const std::string& name,
                                          const std::string& password, bool registering,
                                          std::string* token) {
    auto client = GreetedClient(port, name);
    client->Send((registering ? "10 " : "11 ") + name + "\n" + password);
    const std::string signedIn = client->Receive().value_or("(nothing)");
    const auto fields = Fields(signedIn);
    EXPECT_TRUE(fields.size() >= 3 && fields[0] == "10" && fields[1].size() == 64) << signedIn;
    // Signed in, the player goes by the account's name as registered.
    if (registering) {
        // The frame is `10 TOKEN NAME`: the token starts at position 3, so the next space ends it
        // and the rest, spaces included, is the name.
        EXPECT_EQ(signedIn.substr(signedIn.find(' ', 3) + 1), name);
    }
    if (token != nullptr && fields.size() >= 2) *token = fields[1];
    const auto ratings = Fields(client->Receive().value_or(""));
    EXPECT_TRUE(ratings.size() == 10 && ratings[0] == "11");
    return client;
}

Match PairRated(std::unique_ptr<WireClient> ann, std::unique_ptr<WireClient> bob, int variant) {
    const std::string join = "14 " + std::to_string(variant);
    ann->Send(join);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // Ann comes first
    bob->Send(join);
    Match match;
    const auto a = Fields(ann->Receive().value_or(""));
    const auto b = Fields(bob->Receive().value_or(""));
    EXPECT_TRUE(a.size() >= 4 && b.size() >= 4 && a[0] == "0" && b[0] == "0");
    // The expectation above does not stop the test, so this return keeps the indexing below in
    // range. The caller then gets empty seats and has to check for them.
    if (a.size() < 4 || b.size() < 4) return match;
    match.roomid = a.back();
    match.annSeat = a[1] == "0" ? 0 : 1;
    for (WireClient* client : {ann.get(), bob.get()}) {
        const auto ratings = Fields(client->Receive().value_or(""));
        EXPECT_TRUE(ratings.size() == 7 && ratings[0] == "14");
    }
    match.seat[match.annSeat] = std::move(ann);
    match.seat[1 - match.annSeat] = std::move(bob);
    return match;
}

void PlayAndConcede(Match& m, int loser) {
    PlayTurn(m, FIRST, OPENING[0]);
    m.seat[loser]->Send("2 3");
    EXPECT_EQ(m.seat[1 - loser]->Receive(), "1 3");
}

std::string RatingChange(WireClient& client) {
    // Skips up to four other frames, waiting at most ten seconds for each; silence gives an empty
    // string.
    for (int i = 0; i < 5; ++i) {
        const std::string frame = client.Receive(std::chrono::seconds(10)).value_or("");
        if (frame.rfind("15 ", 0) == 0 || frame.empty()) return frame;
    }
    return "";
}

std::unique_ptr<server::store::Store> OpenStore(const std::string& target) {
    using namespace server::store;
    return std::make_unique<Store>(target.rfind("sqlite:", 0) == 0 ? OpenSqlite(target.substr(7))
                                                                   : OpenPostgres(target));
}

}  // namespace stackmate::test
