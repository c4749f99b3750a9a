#pragma once

#include <atomic>
#include <memory>

namespace stackmate::server {

// The sockets the server holds, counted from accept to close: a slot is taken before a
// connection is read at all, so that neither slow requests nor handshakes that run at once go
// past the limit. Shared by the sockets, which may outlive the server's own objects briefly.
class SocketSlots : public std::enable_shared_from_this<SocketSlots> {
  public:
    // One taken slot, given back when it goes.
    class Slot {
      public:
        Slot() = default;
        explicit Slot(std::shared_ptr<SocketSlots> slots) : slots_(std::move(slots)) {}
        Slot(Slot&&) = default;
        Slot& operator=(Slot&&) = default;
        ~Slot() {
            if (slots_) slots_->open_.fetch_sub(1);
        }

      private:
        std::shared_ptr<SocketSlots> slots_;
    };

    // A slot when fewer than `limit` are taken; an empty one (nothing taken) otherwise.
    std::unique_ptr<Slot> TryTake(int limit) {
        int open = open_.load();
        do {
            if (open >= limit) return nullptr;
        } while (!open_.compare_exchange_weak(open, open + 1));
        return std::make_unique<Slot>(shared_from_this());
    }
    int Open() const { return open_.load(); }

  private:
    std::atomic<int> open_{0};
};

}  // namespace stackmate::server
