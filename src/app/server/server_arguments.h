#pragma once

#include <optional>
#include <string>

#include "server/accounts.h"
#include "server/redis/redis_nodes.h"
#include "server/server_options.h"
#include "server/store/database_target.h"

namespace stackmate::server {

// What stackmate-server was asked to do: the server's options, where it keeps its players and,
// for one node of several, where Redis is, the node's id and the deployment's key.
struct ServerArguments {
    ServerOptions options;
    store::DatabaseTarget database;
    int databaseConnections = 4;
    AccountLimits accountLimits;
    int apiRequestsPerMinute = 120;
    std::optional<redis::RedisAddress> redis;
    std::string nodeId;
    std::string redisKey;
};

// The arguments, or the exit status when there is nothing to run: 0 after --help or
// --version, 2 for an argument that is wrong (said on standard error).
struct ParsedArguments {
    ServerArguments arguments;
    std::optional<int> exitStatus;
};
ParsedArguments ParseServerArguments(int argc, char** argv);

}  // namespace stackmate::server
