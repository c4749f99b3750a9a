/*
 * Builds the account, recording and archive services over one database pool and attaches them to a
 * running game server, handing the caller a single object that owns them all.
 */
#include "server/server_store.h"

#include <spdlog/spdlog.h>

#include "server/account_secrets.h"

namespace stackmate::server {

namespace {

// argon2id takes 64 MiB a hash: two at a time, and a short queue, bound the memory.
constexpr int HASHING_THREADS = 2;
// Two threads at 64 MiB each make 128 MiB of hashing at once; this limit is for what waits behind
// them.
constexpr size_t HASHES_WAITING = 64;

}  // namespace

std::unique_ptr<ServerStore> ServerStore::Open(GameServer& server,
                                               const store::DatabaseTarget& target, int connections,
                                               const AccountLimits& limits,
                                               int apiRequestsPerMinute, std::string& error) {
    if (!StartSecrets()) {
        error = "libsodium could not start";
        return nullptr;
    }
    auto made = std::make_unique<ServerStore>();
    // Both failure returns come before the server is given anything, so a failed open leaves it
    // without a store.
    made->pool = store::StorePool::Open(target, connections, error);
    if (!made->pool) return nullptr;
    const auto executor = server.Loop().get_executor();
    made->hasher = std::make_unique<PasswordHasher>(HASHING_THREADS, HASHES_WAITING);
    made->accounts = std::make_unique<Accounts>(*made->pool, *made->hasher, executor, limits);
    made->recorder = std::make_unique<GameRecorder>(*made->pool, executor);
    made->archive =
        std::make_unique<ArchiveApi>(*made->pool, server.GetLobby(), apiRequestsPerMinute);
    // Ownership stays with the returned object, which the caller must keep.
    server.UseStore(*made->accounts, *made->recorder, *made->archive);
    spdlog::info("players kept in {}", target.Describe());
    return made;
}

// Members go in reverse order of declaration, so the pool and hasher outlive the services built on
// them.
ServerStore::~ServerStore() = default;

}  // namespace stackmate::server
