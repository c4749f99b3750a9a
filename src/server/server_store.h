#pragma once

#include <memory>
#include <string>

#include "server/accounts.h"
#include "server/archive_api.h"
#include "server/game_recorder.h"
#include "server/game_server.h"
#include "server/store/store_pool.h"

namespace stackmate::server {

// What the server keeps its players with, when it has a database: the store's connections,
// the password hasher, the accounts and the archive's writer. Made after the game server and
// gone before it: its threads post their answers to the server's event loop.
struct ServerStore {
    std::unique_ptr<store::StorePool> pool;
    std::unique_ptr<PasswordHasher> hasher;
    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<GameRecorder> recorder;
    std::unique_ptr<ArchiveApi> archive;

    // Opens the database (the schema brought up to date) and hands the store to `server`;
    // nullptr, with the reason in `error`, when the database cannot be used.
    static std::unique_ptr<ServerStore> Open(GameServer& server,
                                             const store::DatabaseTarget& target, int connections,
                                             const AccountLimits& limits, int apiRequestsPerMinute,
                                             std::string& error);
    ~ServerStore();
};

}  // namespace stackmate::server
