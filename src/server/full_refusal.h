#pragma once

#include <chrono>
#include <memory>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

#include "server/socket_slots.h"

namespace stackmate::server {

// Completes the upgrade of `socket` and closes it at once with online::CLOSE_SERVER_FULL and
// the reason "server full" (the server holds --max-connections already), so that the client
// learns why; `slot` is held until the socket goes, and the whole exchange is bound
// by `timeout`. Nothing of it reaches the lobby.
void RefuseAsFull(boost::asio::ip::tcp::socket&& socket,
                  boost::beast::http::request<boost::beast::http::string_body> request,
                  std::unique_ptr<SocketSlots::Slot> slot, std::chrono::seconds timeout);

}  // namespace stackmate::server
