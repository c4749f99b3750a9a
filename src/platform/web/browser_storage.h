#pragma once

#include <functional>

namespace stackmate::platform::web {

// The player's files in the browser. The home folder, and with it the preference file and the
// data folder at their usual places under it, lives in the page's IndexedDB (IDBFS): read once
// at start, written back after every change, so a reload keeps preferences, replays,
// formations, save slots and the player's puzzles.
class BrowserStorage {
  public:
    // Mounts the home folder and reads it from IndexedDB; `ready` runs once that is done (with
    // false when the browser keeps no storage for the page: the files then last until the page
    // is closed).
    static void Open(std::function<void(bool stored)> ready);
    // Writes what changed to IndexedDB: one write at a time, a change during one queues another.
    // Listens to every atomic write and deletion once Open has run.
    static void Persist();
};

}  // namespace stackmate::platform::web
