// Accounts through the real server on an SQLite database in a temporary folder: register, sign
// in by password and by token, sign out, names that clash in case or width, the limits on
// attempts, and what the database keeps of passwords and tokens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/account_wire.h"
#include "support/temp_dir.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;

class ServerAccounts : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_->Started()) << server_->Log(); }

    std::unique_ptr<WireClient> Greeted(const std::string& name) {
        return GreetedClient(server_->Port(), name);
    }
    // What the server answers `request` from a greeted client.
    std::string Answer(WireClient& client, const std::string& request) {
        client.Send(request);
        return client.Receive().value_or("(nothing)");
    }

    TempDir folder_;
    std::string database_ = "sqlite:" + (folder_ / "players.db").string();
    std::unique_ptr<ServerProcess> server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--database", database_, "--failed-sign-ins-per-minute", "3",
                                 "--registrations-per-minute", "50"});
};

TEST_F(ServerAccounts, RegisterSignInResumeAndSignOut) {
    std::string token;
    auto anna = AccountClient(server_->Port(), "Anna", "correct horse", true, &token);
    // Signed in, the token opens the session on another connection, without the password.
    auto again = Greeted("someone");
    EXPECT_EQ(Answer(*again, "12 " + token), "10 " + token + " Anna");
    EXPECT_EQ(Fields(again->Receive().value_or("")).size(), 10u);
    // A password opens it too; a wrong one does not.
    auto lower = AccountClient(server_->Port(), "anna", "correct horse", false);
    auto wrong = Greeted("x");
    EXPECT_EQ(Answer(*wrong, "11 Anna\nwrong horse"), "12 2");
    EXPECT_EQ(Answer(*wrong, "11 Nobody\ncorrect horse"), "12 2");
    // Signing out ends the session: its token opens nothing any more.
    EXPECT_EQ(Answer(*anna, "13"), "13");
    EXPECT_EQ(Answer(*again, "12 " + token), "12 4");
    EXPECT_EQ(Answer(*again, "12 not-a-token"), "12 4");
}

TEST_F(ServerAccounts, NamesThatDifferInCaseOrWidthAreOneNameAndGuestsCannotTakeIt) {
    AccountClient(server_->Port(), "Anna", "correct horse", true);
    auto other = Greeted("x");
    for (const std::string name : {"anna", "ＡＮＮＡ", "  ANNA  "})
        EXPECT_EQ(Answer(*other, "10 " + name + "\nanother password"), "12 1") << name;
    EXPECT_EQ(Answer(*other, "10 Player\nanother password"), "12 6");
    EXPECT_EQ(Answer(*other, "10 Bob (guest)\nanother password"), "12 6");
    EXPECT_EQ(Answer(*other, "10 Bob\nshort"), "12 7");
    // A guest named as the account plays as a marked guest; an unregistered name is its own.
    auto guest = Greeted("ＡＮＮＡ");
    auto bob = Greeted("Bob");
    guest->Send("1 0");
    std::this_thread::sleep_for(100ms);
    bob->Send("1 0");
    const auto seen = Fields(bob->Receive().value_or(""));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2] + " " + seen[3], "ＡＮＮＡ (guest)");
    EXPECT_EQ(Fields(guest->Receive().value_or("")).at(2), "Bob");
}

TEST_F(ServerAccounts, SqlLookingNamesAndPasswordsAreKeptAsSentAndNothingInClear) {
    const std::string name = "'); DROP TABLE games;--";
    const std::string password = "' OR '1'='1'; -- $1 ?1";
    std::string token;
    AccountClient(server_->Port(), name, password, true, &token);
    AccountClient(server_->Port(), name, password, false);
    auto store = OpenStore(database_);
    const auto account = store->FindAccount("'); drop table games;--");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->name, name);
    EXPECT_EQ(account->passwordHash.rfind("$argon2id$", 0), 0u) << account->passwordHash;
    // Neither the password nor the token is in the database's files, nor in the log.
    server_->Stop();
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(password), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.str().find(token), std::string::npos) << entry.path();
    }
    EXPECT_EQ(server_->Log().find(password), std::string::npos);
    EXPECT_EQ(server_->Log().find(token), std::string::npos);
}

TEST_F(ServerAccounts, FailedSignInsToANameAreLimitedEvenWithTheRightPassword) {
    AccountClient(server_->Port(), "Anna", "correct horse", true);
    auto guesser = Greeted("x");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Answer(*guesser, "11 Anna\nguess " + std::to_string(i)), "12 2");
    EXPECT_EQ(Answer(*guesser, "11 Anna\ncorrect horse"), "12 3");
    // Another name from the same address is still let in (the address allows more).
    AccountClient(server_->Port(), "Bob", "correct horse", true);
}

TEST_F(ServerAccounts, AccountMessagesOutOfPlaceAreRefusedAndAServerWithoutADatabaseSaysSo) {
    // Before the hello, an account message is out of place.
    WireClient early(server_->Port());
    early.Send("11 Anna\ncorrect horse");
    EXPECT_EQ(early.Receive(), "8");
    EXPECT_TRUE(early.ClosedByServer());
    // A name without its password's line is malformed.
    auto malformed = Greeted("x");
    EXPECT_EQ(Answer(*malformed, "11 Anna correct horse"), "8");
    // A guest asking for a rated match is told to sign in, and may go on as a guest.
    auto guest = Greeted("Guest");
    EXPECT_EQ(Answer(*guest, "14 0"), "12 8");
    EXPECT_EQ(Answer(*guest, "13"), "13");
    ServerProcess memoryOnly;
    auto plain = GreetedClient(memoryOnly.Port(), "x");
    EXPECT_EQ(Answer(*plain, "10 Anna\ncorrect horse"), "12 5");
    EXPECT_EQ(Answer(*plain, "14 0"), "12 8");
}

}  // namespace
}  // namespace stackmate::test
