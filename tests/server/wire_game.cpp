/*
 * Matches two wire clients on a running server, so that a test can start from a checked game.
 * PairPlayers reads each client's pairing frame and files the clients by seat; PlayTurn then
 * relies on those seats being filled.
 */
#include "server/wire_game.h"

#include <gtest/gtest.h>

#include <thread>

namespace stackmate::test {

Match PairPlayers(unsigned short port, const std::string& secret, const std::string& annFrom) {
    auto ann = std::make_unique<WireClient>(port, annFrom);
    EXPECT_TRUE(ann->Connected());
    ann->Send("0 7 Ann");
    EXPECT_EQ(ann->Receive(), "3 1");
    std::array<std::unique_ptr<WireClient>, 2> joined = {std::move(ann),
                                                         GreetedClient(port, "Bob")};
    const std::string join = secret.empty() ? "1 0" : "3 0 " + secret;
    joined[0]->Send(join);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // Ann comes first
    joined[1]->Send(join);
    Match match;
    std::array<std::string, 2> found = {joined[0]->Receive().value_or(""),
                                        joined[1]->Receive().value_or("")};
    const auto a = Fields(found[0]), b = Fields(found[1]);
    EXPECT_EQ(a.size(), 4u) << found[0];
    EXPECT_EQ(b.size(), 4u) << found[1];
    // EXPECT does not stop the test, so a malformed frame leads to a match with empty seats and
    // annSeat -1.
    if (a.size() != 4 || b.size() != 4) return match;
    EXPECT_EQ(a[0], "0");
    EXPECT_EQ(a[2], "Bob");
    EXPECT_EQ(b[2], "Ann");
    EXPECT_NE(a[1], b[1]) << "one player 0, one player 1";
    EXPECT_EQ(a[3], b[3]);
    EXPECT_GE(a[3].size(), 32u) << "room ids are long random tokens";
    match.roomid = a[3];
    // Field 1 is the receiver's own seat: "0 1 Bob" plus the room id puts Ann in seat 1 and Bob in
    // seat 1 - 1 = 0.
    match.annSeat = a[1] == "0" ? 0 : 1;
    match.seat[match.annSeat] = std::move(joined[0]);
    match.seat[1 - match.annSeat] = std::move(joined[1]);
    // Each seat of a private room gets a credential of its own.
    for (int seat = 0; !secret.empty() && seat < 2; ++seat) {
        // Must be read here: left waiting, this frame would be what PlayTurn receives in place of
        // the relayed turn.
        const auto given = Fields(match.seat[seat]->Receive().value_or(""));
        EXPECT_TRUE(given.size() == 2 && given[0] == "9" && given[1].size() == 32);
        if (given.size() == 2) match.credential[seat] = given[1];
    }
    if (!secret.empty()) {
        EXPECT_NE(match.credential[0], match.credential[1]);
    }
    return match;
}

void PlayTurn(Match& m, int seat, const std::string& turn) {
    // "0 0 7 4" goes out as "2 0 0 7 4" and arrives as "1 0 0 7 4".
    m.seat[seat]->Send("2 " + turn);
    EXPECT_EQ(m.seat[1 - seat]->Receive(), "1 " + turn);
}

}  // namespace stackmate::test
