/*
 * Reads one preference as text, treating an empty stored value like a missing one, so callers get
 * their fallback in both cases.
 */
#include "online/online_settings.h"

#include "platform/engine.h"

namespace stackmate::online {

std::string StoredSetting(const char* key, const char* fallback) {
    if (!platform::Engine::HasCurrent()) return fallback;
    const auto* store = platform::Engine::Get().preferences.get();
    if (store == nullptr || !store->HasKey(key)) return fallback;
    const std::string value = store->GetString(key);
    return value.empty() ? std::string(fallback) : value;
}

}  // namespace stackmate::online
