// The archive's requests in a browser: the browser's fetch, answered on the main thread between
// frames (queued for Dispatch, as the desktop's threads queue theirs).
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "online/archive_client.h"

namespace stackmate::online {

namespace {

constexpr unsigned TIMEOUT_MS = 5000;

// What one request keeps until the browser answers it.
struct PendingGet {
    ArchiveClient* client = nullptr;
    std::string authorization;
    std::function<void(std::optional<std::string>)> done;
    std::function<void(PendingGet&, std::optional<std::string>)> finish;
};

void Finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<PendingGet> pending(static_cast<PendingGet*>(fetch->userData));
    std::optional<std::string> body;
    if (fetch->status == 200) body = std::string(fetch->data, fetch->numBytes);
    emscripten_fetch_close(fetch);
    pending->finish(*pending, std::move(body));
}

}  // namespace

void ArchiveClient::Get(const std::string& server, const std::string& target,
                        const std::string& token,
                        std::function<void(std::optional<std::string>)> done) {
    // The archive answers on the game server's port: http:// beside ws://, https:// beside wss://.
    std::string url;
    if (server.rfind("ws://", 0) == 0)
        url = "http://" + server.substr(5);
    else if (server.rfind("wss://", 0) == 0)
        url = "https://" + server.substr(6);
    else
        return done(std::nullopt);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += target;
    {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    auto pending = std::make_unique<PendingGet>();
    pending->client = this;
    pending->done = std::move(done);
    pending->authorization = token.empty() ? "" : "Bearer " + token;
    pending->finish = [](PendingGet& p, std::optional<std::string> body) {
        std::lock_guard lock(p.client->mutex_);
        --p.client->running_;
        p.client->answers_.push_back(
            [done = std::move(p.done), body = std::move(body)] { done(body); });
    };
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = TIMEOUT_MS;
    const char* headers[] = {"Authorization", pending->authorization.c_str(), nullptr};
    if (!pending->authorization.empty()) attributes.requestHeaders = headers;
    attributes.onsuccess = &Finished;
    attributes.onerror = &Finished;
    attributes.userData = pending.release();
    emscripten_fetch(&attributes, url.c_str());
}

}  // namespace stackmate::online
