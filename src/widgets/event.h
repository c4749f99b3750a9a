#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace stackmate {

// A multicast event: any number of listeners subscribe and unsubscribe; raising it calls each
// listener subscribed at that moment, in subscription order.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns the id that Unsubscribe takes.
    int Subscribe(Handler handler) {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }

    // A listener may subscribe or unsubscribe while the event is raised.
    void operator()(Args... args) const {
        const std::vector<Entry> current = handlers_;
        for (const Entry& e : current)
            e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace stackmate
