#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/player_directory.h"

namespace stackmate::server {

// What one server node tells another about a player whose room the other referees.
// To the referee ("up", about a connection of the sender):
//   PAIR    start the public room with the referee's queued `partner` (body: variant, name)
//   JOIN    take the seat of the waiting private room (body: name)
//   OPEN    a fresh connection whose first message (the body) the referee answers
//   MESSAGE a frame the player sent (the body)
//   GONE    the player's connection closed
//   REQUEUE the referee's queued `partner` was taken by a player who left at once: it waits on
// To the node holding the connection ("down", about the receiver's `connection`):
//   SEND    deliver the body as a frame
//   CLOSE   close the connection
//   RETRY   the room was gone by the time the player came: match it anew
struct NodeFrame {
    enum Kind { PAIR, JOIN, OPEN, MESSAGE, GONE, REQUEUE, SEND, CLOSE, RETRY } kind = MESSAGE;
    std::string node;  // the sender
    uint64_t connection = 0;
    uint64_t partner = 0;  // PAIR
    std::string body;
    // PAIR, JOIN, OPEN: the player's remote address (its held seats are counted by it).
    std::string address;
};

// "KIND NODE CONNECTION PARTNER[ ADDRESS]\nBODY"; nothing for a frame that does not fit.
std::string EncodeNodeFrame(const NodeFrame& frame);
std::optional<NodeFrame> DecodeNodeFrame(std::string_view text);
// Node ids are short names an operator gives: 1 to 32 of A-Z a-z 0-9 _ -.
bool IsValidNodeId(std::string_view id);
// A node's name in the frames: its id, and the instance of its start after a dot (1 to 16
// hex digits) where there is one.
bool IsValidNodeName(std::string_view name);

// The channels between the nodes of one server. Each room has one to its referee and one
// to each other node with a connection in it; a node hears every channel addressed to it.
class NodeBus {
  public:
    virtual ~NodeBus() = default;
    virtual const std::string& Node() const = 0;
    // To the referee of `home`.
    virtual void Up(const RoomHome& home, const NodeFrame& frame) = 0;
    // To `node`, about the room `roomId` it has a connection in.
    virtual void Down(const std::string& node, const std::string& roomId,
                      const NodeFrame& frame) = 0;
    // Frames for this node: up (true) or down, with the room they came on.
    using Handler = std::function<void(bool up, const std::string& roomId, const NodeFrame&)>;
    virtual void Listen(Handler handler) = 0;
    // Asks whether `node` is still running; the answer comes on the loop.
    virtual void IsAlive(const std::string& node, std::function<void(bool)> done) = 0;
};

}  // namespace stackmate::server
