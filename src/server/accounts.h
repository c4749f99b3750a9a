#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include <boost/asio/any_io_executor.hpp>

#include "server/join_throttle.h"
#include "server/password_hasher.h"
#include "server/store/records.h"
#include "server/store/store_pool.h"

namespace stackmate::server {

// Why an account request was refused: the number the client is sent (server message 12).
enum class AccountRefusal {
    NAME_TAKEN = 1,
    WRONG_PASSWORD = 2,     // no such name, or not its password
    TOO_MANY_ATTEMPTS = 3,  // the name or the address failed too often this minute
    SESSION_ENDED = 4,      // the token is unknown, expired or signed out
    UNAVAILABLE = 5,        // no database, or it cannot be reached now
    BAD_NAME = 6,           // empty, the guests' "Player", or marked as a guest's
    BAD_PASSWORD = 7,       // shorter than 8 or longer than 256 bytes
    NOT_SIGNED_IN = 8,      // a rated match needs an account
    BUSY = 9,               // too many passwords being checked: try again in a moment
};

// A player signed in: the account, its session token (the only copy the server gives out) and
// its ratings.
struct SignedIn {
    int64_t account = 0;
    std::string name;
    std::string token;
    store::FormatRatings ratings{};
};

struct AccountLimits {
    int failedSignInsPerNamePerMinute = 5;
    int failedSignInsPerAddressPerMinute = 20;
    int registrationsPerAddressPerMinute = 5;
    // How long a session token stays good after it was given.
    std::chrono::hours sessionLifetime{24 * 30};
};

// Registration, sign-in (by password or by a session's token) and sign-out, on the store and
// the password hasher; every answer comes on the lobby's executor. Sign-in failures are
// counted per name and per address, registrations per address.
class Accounts {
  public:
    using Answer = std::function<void(std::variant<SignedIn, AccountRefusal>)>;

    Accounts(store::StorePool& store, PasswordHasher& hasher, boost::asio::any_io_executor executor,
             const AccountLimits& limits);

    // `name` as the client sent it (cleaned here as every player name is).
    void Register(const std::string& name, std::string password, const std::string& address,
                  Answer done);
    void SignIn(const std::string& name, std::string password, const std::string& address,
                Answer done);
    void Resume(const std::string& token, const std::string& address, Answer done);
    // The session ends: `done` once the database has forgotten its token (false when it could
    // not be reached; the token then lasts until it expires).
    void SignOut(const std::string& token, std::function<void(bool)> done);
    // Whether a guest's cleaned name is an account's (true too when the store cannot say).
    void IsRegistered(const std::string& name, std::function<void(bool)> done);
    // The account's ratings now; nothing when the store cannot say.
    void Ratings(int64_t account, std::function<void(std::optional<store::FormatRatings>)> done);
    bool Available() const { return store_.Available(); }

  private:
    // A session for the account, then its ratings: the answer.
    void OpenSession(const store::Account& account, Answer done);

    store::StorePool& store_;
    PasswordHasher& hasher_;
    boost::asio::any_io_executor executor_;
    AccountLimits limits_;
    JoinThrottle nameFailures_;
    JoinThrottle addressFailures_;
    JoinThrottle registrations_;
};

}  // namespace stackmate::server
