#pragma once

#include <cstdint>
#include <string>

namespace stackmate::server {

// One connection as the lobby sees it. Send queues a text frame; Close sends a close frame,
// after which the connection reports its end to the lobby once.
class Peer {
  public:
    virtual ~Peer() = default;
    virtual uint64_t Id() const = 0;
    // The remote IP address the connection came from ("" when not known).
    virtual const std::string& Address() const = 0;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;
};

}  // namespace stackmate::server
