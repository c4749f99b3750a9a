/*
 * Send and Close each wrap their session in an Item for Put, which queues it under the mutex and
 * posts Deliver to the loop unless one is already posted.
 */
#include "server/loop_outbox.h"

#include <boost/asio/post.hpp>

#include "server/websocket_session.h"

namespace stackmate::server {

void LoopOutbox::Send(std::shared_ptr<WebSocketSession> session, std::string text) {
    Put(Item{std::move(session), std::move(text), false});
}

void LoopOutbox::Close(std::shared_ptr<WebSocketSession> session) {
    Put(Item{std::move(session), std::string(), true});
}

void LoopOutbox::Put(Item item) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(item));
    if (posted_) return;  // the delivery already on its way takes this one too
    posted_ = true;
    boost::asio::post(loop_, [this] { Deliver(); });
}

void LoopOutbox::Deliver() {
    {
        std::lock_guard lock(mutex_);
        // Swapping and clearing posted_ under one lock strands nothing: a later Put posts anew.
        // The calls below run unlocked, so Put never waits for them.
        delivering_.swap(pending_);
        posted_ = false;
    }
    for (Item& item : delivering_) {
        if (item.close)
            item.session->CloseHere();
        else
            item.session->SendHere(std::move(item.text));
    }
    delivering_.clear();
}

}  // namespace stackmate::server
