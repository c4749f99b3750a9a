/*
 * Reads and writes the online preferences through the current engine's store, and picks the server
 * address to fall back on. Without an engine or a store, reads give the fallback and writes do
 * nothing, so callers need not check first.
 */
#include "online/online_settings.h"

#include "platform/engine.h"

namespace stackmate::online {

std::string DefaultServerAddress() {
    if (platform::Engine::HasCurrent() && platform::Engine::Get().device) {
        std::string home = platform::Engine::Get().device->HomeServer();
        if (!home.empty()) return home;
    }
    return DEFAULT_SERVER_ADDRESS;
}

std::string StoredSetting(const char* key, const char* fallback) {
    if (!platform::Engine::HasCurrent()) return fallback;
    const auto* store = platform::Engine::Get().preferences.get();
    if (store == nullptr || !store->HasKey(key)) return fallback;
    const std::string value = store->GetString(key);
    // An empty stored value counts as none, matching StoreSetting, which deletes the key for one.
    return value.empty() ? std::string(fallback) : value;
}

void StoreSetting(const char* key, const std::string& value) {
    if (!platform::Engine::HasCurrent()) return;
    auto* store = platform::Engine::Get().preferences.get();
    if (store == nullptr) return;
    if (value.empty())
        store->DeleteKey(key);
    else
        store->SetString(key, value);
    store->Flush();
}

}  // namespace stackmate::online
