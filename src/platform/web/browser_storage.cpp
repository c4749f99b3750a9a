/*
 * Keeps a browser page's home folder in IndexedDB. Opening mounts the folder and starts an
 * asynchronous read, with the caller's function parked in a static slot until the page calls the
 * exported C function at the end. From then on each reported file change starts a write-back, and
 * changes that arrive during a write are merged into one further pass.
 */
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/file_io.h"
#include "platform/log.h"

namespace stackmate::platform::web {
namespace {
std::function<void(bool)>& ReadyCallback() {
    static std::function<void(bool)> ready;
    return ready;
}
}  // namespace

void BrowserStorage::Open(std::function<void(bool stored)> ready) {
    ReadyCallback() = std::move(ready);
    SetStoredFilesListener([] { Persist(); });
    const char* home = std::getenv("HOME");
    EM_ASM(
        {
            var home = UTF8ToString($0);
            try {
                FS.mount(IDBFS, {}, home);
            } catch (e) {
                console.warn("stackmate: no storage for the page's files: " + e);
                // A failed mount calls back directly, so here `ready` runs before Open returns.
                Module._stackmate_storage_loaded(0);
                return;
            }
            FS.syncfs(
                true, function(error) {
                    if (error) console.warn("stackmate: the stored files cannot be read: " + error);
                    Module._stackmate_storage_loaded(error ? 0 : 1);
                });
        },
        home != nullptr && home[0] == '/' ? home : "/home/web_user");
}

void BrowserStorage::Persist() {
    EM_ASM({
        var storage =
            Module.storage || (Module.storage = {writing : false, again : false, writes : 0});
        if (storage.writing) {
            // A flag, not a count: three changes during one write cause a single extra pass.
            storage.again = true;
            return;
        }
        storage.writing = true;
        var write = function() {
            FS.syncfs(
                false, function(error) {
                    if (error) console.warn("stackmate: the files cannot be stored: " + error);
                    // `writing` stays true across the repeat, so two syncs never overlap.
                    if (storage.again) {
                        storage.again = false;
                        write();
                        return;
                    }
                    storage.writing = false;
                    storage.writes++;
                });
        };
        write();
    });
}

}  // namespace stackmate::platform::web

// Called by the page when the stored files are in.
extern "C" EMSCRIPTEN_KEEPALIVE void stackmate_storage_loaded(int stored) {
    if (!stored) stackmate::platform::LogWarning("the player's files are kept for this visit only");
    // Taken out of the slot before the call, so `ready` may call Open again without replacing the
    // function that is running.
    auto ready = std::move(stackmate::platform::web::ReadyCallback());
    if (ready) ready(stored != 0);
}
