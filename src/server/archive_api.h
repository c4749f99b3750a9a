#pragma once

#include <functional>
#include <string>

#include "server/join_throttle.h"
#include "server/store/store_pool.h"

namespace stackmate::server {

class Lobby;

// The archive's HTTP JSON API on the server's port (the pages in archive_request.h). Answers
// come from the store's threads; a replay file is made by playing the game's turns through a
// referee where the lobby runs. Unknown names and games are 404, bad parameters 400, a caller
// beyond its requests a minute 429; a private room's games are shown only to their players,
// named by the session token of "Authorization: Bearer TOKEN".
class ArchiveApi {
  public:
    struct Answer {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
    };

    ArchiveApi(store::StorePool& store, Lobby& lobby, int requestsPerMinute);

    // Runs where the lobby runs; so does `done`.
    void Respond(const std::string& target, const std::string& address,
                 const std::string& authorization, std::function<void(Answer)> done);

  private:
    store::StorePool& store_;
    Lobby& lobby_;
    JoinThrottle requests_;
};

}  // namespace stackmate::server
