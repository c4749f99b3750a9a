/*
 * Runs registration, sign-in, session resume and sign-out as chains of asynchronous steps. Attempt
 * limits and cheap checks come first and may call `done` before the method returns; database and
 * password work is then handed to the store and the hasher, whose callbacks are given executor_.
 * Register and SignIn both end in OpenSession, which stores the digest of a new token and answers
 * with the token itself; Resume later finds the session by that digest. The callbacks hold `this`,
 * so the object must outlive all work still queued.
 */
#include "server/accounts.h"

#include <spdlog/spdlog.h>

#include "online/protocol.h"
#include "server/account_names.h"
#include "server/account_secrets.h"
#include "server/keyed_hash.h"

namespace stackmate::server {

namespace {

// Wall-clock time, because session times are kept in the database and must still make sense after
// a restart. The attempt limits use JoinThrottle's own clock instead.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Counts bytes, not characters: a password of four two-byte letters just reaches the minimum of 8.
bool AcceptablePassword(const std::string& password) {
    return password.size() >= MIN_PASSWORD_BYTES && password.size() <= MAX_PASSWORD_BYTES;
}

}  // namespace

Accounts::Accounts(store::StorePool& store, PasswordHasher& hasher,
                   boost::asio::any_io_executor executor, const AccountLimits& limits)
    : store_(store),
      hasher_(hasher),
      executor_(std::move(executor)),
      limits_(limits),
      nameFailures_(limits.failedSignInsPerNamePerMinute),
      addressFailures_(limits.failedSignInsPerAddressPerMinute),
      registrations_(limits.registrationsPerAddressPerMinute) {}

void Accounts::Register(const std::string& rawName, std::string password,
                        const std::string& address, Answer done) {
    // Both names are compared as keys, so the default name is refused in any mix of cases.
    const std::string name = online::CleanPlayerName(rawName);
    // The name every unnamed guest gets, and names marked as a guest's, are nobody's.
    if (AccountNameKey(name) == AccountNameKey(online::DEFAULT_PLAYER_NAME) || IsGuestMarked(name))
        return done(AccountRefusal::BAD_NAME);
    if (!AcceptablePassword(password)) return done(AccountRefusal::BAD_PASSWORD);
    if (!store_.Available()) return done(AccountRefusal::UNAVAILABLE);
    const auto now = JoinThrottle::Clock::now();
    if (!registrations_.Allowed(address, now)) return done(AccountRefusal::TOO_MANY_ATTEMPTS);
    // Counted before the hash is made, so attempts that end in NAME_TAKEN or BUSY use up the
    // allowance as well. Those refused further up for their name, password or a missing store do
    // not.
    registrations_.Failed(address, now);  // every registration counts
    // `done` is copied into the callback rather than moved, because the last line of this method
    // still needs it when the job is not queued.
    const bool queued =
        hasher_.Hash(std::move(password), executor_,
                     [this, name, done](std::optional<std::string> hash) mutable {
                         if (!hash) return done(AccountRefusal::BUSY);
                         store_.Run(
                             [name, key = AccountNameKey(name), hash = *hash](store::Store& s) {
                                 // A missing id becomes an empty Account, whose id 0 is read below
                                 // as NAME_TAKEN. A store failure is told apart from this by an
                                 // empty result.value.
                                 const auto id = s.CreateAccount(name, key, hash, NowMs());
                                 return id ? store::Account{*id, name, hash} : store::Account{};
                             },
                             executor_,
                             [this, done](store::StoreResult<store::Account> result) mutable {
                                 if (!result.value) {
                                     spdlog::error("registration not stored: {}", result.error);
                                     return done(AccountRefusal::UNAVAILABLE);
                                 }
                                 if (result.value->id == 0) return done(AccountRefusal::NAME_TAKEN);
                                 spdlog::info("account {} registered", result.value->id);
                                 OpenSession(*result.value, std::move(done));
                             });
                     });
    if (!queued) done(AccountRefusal::BUSY);
}

void Accounts::SignIn(const std::string& rawName, std::string password, const std::string& address,
                      Answer done) {
    const std::string key = AccountNameKey(online::CleanPlayerName(rawName));
    const auto now = JoinThrottle::Clock::now();
    // Checked ahead of the lookup and the hash, so a throttled request costs neither. Nothing is
    // counted here: failures are added only once a password has proved wrong.
    if (!nameFailures_.Allowed(key, now) || !addressFailures_.Allowed(address, now))
        return done(AccountRefusal::TOO_MANY_ATTEMPTS);
    if (!store_.Available()) return done(AccountRefusal::UNAVAILABLE);
    // An unknown name yields an empty Account instead of an early refusal, so the password step
    // still runs and the client gets the same WRONG_PASSWORD in both cases.
    store_.Run([key](store::Store& s) { return s.FindAccount(key).value_or(store::Account{}); },
               executor_,
               [this, key, address, password = std::move(password),
                done](store::StoreResult<store::Account> result) mutable {
                   if (!result.value) return done(AccountRefusal::UNAVAILABLE);
                   store::Account account = *result.value;
                   // An unknown name is checked against a decoy hash: it takes as long to refuse.
                   const bool queued =
                       hasher_.Verify(account.passwordHash, std::move(password), executor_,
                                      [this, key, address, account, done](bool match) mutable {
                                          if (!match) {
                                              // Time is read again because the lookup and the hash
                                              // check have run since the request came in.
                                              const auto now = JoinThrottle::Clock::now();
                                              // Counted under the folded key, so "Anna" and "ANNA"
                                              // share one allowance, and names without an account
                                              // are counted too.
                                              nameFailures_.Failed(key, now);
                                              addressFailures_.Failed(address, now);
                                              spdlog::info("sign-in refused from {}", address);
                                              return done(AccountRefusal::WRONG_PASSWORD);
                                          }
                                          OpenSession(account, std::move(done));
                                      });
                   if (!queued) done(AccountRefusal::BUSY);
               });
}

void Accounts::OpenSession(const store::Account& account, Answer done) {
    // Only the digest goes into the store job. The token itself travels in the callback to the
    // answer, and is dropped there if the job fails.
    std::string token = NewSessionToken();
    const std::string digest = TokenDigest(token);
    // The default of 30 days is 720 hours, or 2,592,000,000 ms, which is more than a 32-bit int
    // holds.
    const int64_t lifetime =
        std::chrono::duration_cast<std::chrono::milliseconds>(limits_.sessionLifetime).count();
    store_.Run(
        [account, digest, lifetime](store::Store& s) {
            const int64_t now = NowMs();
            s.AddSession(digest, account.id, now, now + lifetime);
            return s.Ratings(account.id);
        },
        executor_,
        [account, token = std::move(token),
         done](store::StoreResult<store::FormatRatings> result) mutable {
            if (!result.value) return done(AccountRefusal::UNAVAILABLE);
            done(SignedIn{account.id, account.name, std::move(token), *result.value});
        });
}

void Accounts::Resume(const std::string& token, const std::string& address, Answer done) {
    const auto now = JoinThrottle::Clock::now();
    if (!addressFailures_.Allowed(address, now)) return done(AccountRefusal::TOO_MANY_ATTEMPTS);
    // A malformed token counts as a failure for the address but is refused without a database
    // query.
    if (!IsSessionToken(token)) {
        addressFailures_.Failed(address, now);
        return done(AccountRefusal::SESSION_ENDED);
    }
    if (!store_.Available()) return done(AccountRefusal::UNAVAILABLE);
    const std::string digest = TokenDigest(token);
    store_.Run(
        [digest](store::Store& s) {
            auto found = s.FindSession(digest, NowMs());
            std::optional<std::pair<store::Account, store::FormatRatings>> out;
            // The database found the row by its key; the digest is compared again here in
            // constant time.
            if (found && SameSecret(found->tokenHash, digest))
                out.emplace(found->account, s.Ratings(found->account.id));
            return out;
        },
        executor_,
        [this, token, address, done](auto result) mutable {
            // Two optionals are nested here: the outer one is empty when the store failed, the
            // inner one when no session matched. Only the second counts against the address, so an
            // outage does not use up a player's attempts.
            if (!result.value) return done(AccountRefusal::UNAVAILABLE);
            if (!*result.value) {
                addressFailures_.Failed(address, JoinThrottle::Clock::now());
                return done(AccountRefusal::SESSION_ENDED);
            }
            const auto& [account, ratings] = **result.value;
            // The client keeps the token it sent; no new session is opened here.
            done(SignedIn{account.id, account.name, token, ratings});
        });
}

void Accounts::SignOut(const std::string& token, std::function<void(bool)> done) {
    if (!IsSessionToken(token)) return done(false);
    store_.Run(
        [digest = TokenDigest(token)](store::Store& s) {
            // Whether a row was there is not looked at, so signing out with a well-formed but
            // unknown token also answers true. False means a malformed token or a failed store
            // job.
            s.DeleteSession(digest);
            return true;
        },
        executor_,
        [done = std::move(done)](store::StoreResult<bool> result) {
            if (!result.value) spdlog::error("sign-out not stored: {}", result.error);
            done(result.value.has_value());
        });
}

void Accounts::IsRegistered(const std::string& name, std::function<void(bool)> done) {
    store_.Run(
        [key = AccountNameKey(name)](store::Store& s) { return s.FindAccount(key).has_value(); },
        executor_,
        [done = std::move(done)](store::StoreResult<bool> result) {
            // In doubt the name counts as taken, so a guest is not told that an account's name is
            // free while the store is failing.
            done(result.value.value_or(true));
        });
}

void Accounts::Ratings(int64_t account,
                       std::function<void(std::optional<store::FormatRatings>)> done) {
    store_.Run([account](store::Store& s) { return s.Ratings(account); }, executor_,
               [done = std::move(done)](store::StoreResult<store::FormatRatings> result) {
                   // A failed read reaches the caller as an empty optional, without the error
                   // text.
                   done(result.value);
               });
}

}  // namespace stackmate::server
