/*
 * Looks up a link's address in the preference store, using its default without an engine or store.
 */
#include "settings/links.h"

#include "platform/engine.h"

namespace stackmate {

std::string LinkAddress(const Link& link) {
    if (!platform::Engine::HasCurrent() || !platform::Engine::Get().preferences)
        return link.fallback;
    return platform::Engine::Get().preferences->GetString(link.key, link.fallback);
}

}  // namespace stackmate
