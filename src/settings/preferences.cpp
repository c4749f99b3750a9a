#include "settings/preferences.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <utility>

#include "platform/engine.h"

namespace stackmate {
namespace {

using platform::PreferenceStore;
using P = Preferences;

// Writes the values of a layout step: every one, or, for a store read from a damaged file, only
// those of keys it does not hold, so that each entry that read well keeps its value.
class LayoutWriter {
  public:
    LayoutWriter(PreferenceStore& store, bool fillOnly) : store_(store), fillOnly_(fillOnly) {}
    bool HasKey(const char* key) const { return store_.HasKey(key); }
    void SetInt(const char* key, int value) {
        if (Writes(key)) store_.SetInt(key, value);
    }
    void SetFloat(const char* key, float value) {
        if (Writes(key)) store_.SetFloat(key, value);
    }
    void SetString(const char* key, const char* value) {
        if (Writes(key)) store_.SetString(key, value);
    }

  private:
    bool Writes(const char* key) const { return !fillOnly_ || !store_.HasKey(key); }
    PreferenceStore& store_;
    bool fillOnly_;
};

// The first layout of a store.
void LayOut(LayoutWriter& store) {
    static constexpr std::pair<const char*, int> FIRST_LAYOUT[] = {
        {P::KEY_AI_PLAYER, 1},
        {P::KEY_SHOW_MARKER_DANGER, 1},
        {P::KEY_SHOW_MARKER_LASTMOVE, 1},
        {P::KEY_SHOW_MARKER_MOVES, 1},
        {P::KEY_UNDO, 1},
        {P::KEY_TIPS, 1},
        {P::KEY_TUTOR, 1},
        {P::KEY_COORDINATES, 1},
        {P::KEY_TABLE_MATERIAL, 0},
        {P::KEY_PIECE_SKIN, 1},
        {P::KEY_MARKER_SELECT, 1},
        {P::KEY_MARKER_LASTMOVE, 2},
        {P::KEY_MARKER_MOVE, 0},
        {P::KEY_MARKER_ATTACKED, 3},
        {P::KEY_PLAYER_TURN, 1},
        {P::KEY_ANIMATED_MOVE, 1},
        {P::KEY_GOOGLE_LOGIN, 0},
        {P::KEY_AD_SHOW, 2},
        {P::KEY_AGREEMENT, 0},
        {P::KEY_GDPR, 0},
        {P::KEY_TUTORIAL_SWIPE, 0},
        {P::KEY_TUTORIAL_GAME, 0},
        {P::KEY_AI_FORMATION, 1},
        {P::KEY_ONLINE_GAMEMODE, 0},
    };
    for (auto [key, value] : FIRST_LAYOUT)
        store.SetInt(key, value);
    store.SetString(P::KEY_LAST_FORMATION, "");
}

// One upgrade step's values: from version `from` to `from + 1`; false for no such step.
bool Upgrade(LayoutWriter& store, int from) {
    switch (from) {
        case 1:
            store.SetInt(P::KEY_REMEMBER_SPAWN, 1);
            break;
        case 2:
            store.SetInt(P::KEY_LANGUAGE, 0);
            store.SetFloat(P::KEY_VOLUME_SFX, -20.0f);
            store.SetInt(P::KEY_ENABLE_SFX, 1);
            break;
        case 3:
            // Players from before the tutorial existed are not offered it.
            store.SetInt(P::KEY_TUTORIAL_GAME, store.HasKey(P::KEY_TUTORIAL_GAME) ? 0 : 1);
            break;
        case 4:
            store.SetString(P::KEY_NAME_PLAYER1, "Player1");
            break;
        case 5:
            store.SetInt(P::KEY_AI_GAMEMODE, 0);
            store.SetInt(P::KEY_PLAYER_GAMEMODE, 0);
            break;
        case 6:
            store.SetFloat(P::KEY_BOARD_SCALE, 0.0f);
            break;
        case 7:
            store.SetInt(P::KEY_TUTORIAL_PRACTICE, 0);
            store.SetInt(P::KEY_TUTORIAL_REPLAY, 0);
            store.SetInt(P::KEY_EXPLORE_DIFFICULTY_1, 1);
            store.SetInt(P::KEY_EXPLORE_DIFFICULTY_2, 0);
            break;
        case 8:
            store.SetInt(P::KEY_AUTOSAVE, 1);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

PreferenceStore* Preferences::Store() {
    if (!platform::Engine::HasCurrent()) return nullptr;
    return platform::Engine::Get().preferences.get();
}

void Preferences::Init() {
    PreferenceStore* store = Store();
    if (!store) return;
    if (store->LoadedDamaged()) {
        // Whatever version the damaged file was at, every key of the current layout that it
        // lost gets the value a new store starts with; nothing that read well is changed.
        LayoutWriter fill(*store, true);
        LayOut(fill);
        for (int from = 1; from < CURRENT_VERSION; ++from)
            Upgrade(fill, from);
        store->SetInt(KEY_PREF_VERSION, CURRENT_VERSION);
        store->Flush();
        return;
    }
    LayoutWriter writer(*store, false);
    if (!store->HasKey(KEY_PREF_VERSION)) {
        LayOut(writer);
        store->SetInt(KEY_PREF_VERSION, 1);
    }
    // Each step runs only from its own start version, so a new store passes through all.
    for (int from = 1; from < CURRENT_VERSION; ++from)
        if (store->GetInt(KEY_PREF_VERSION) == from && Upgrade(writer, from))
            store->SetInt(KEY_PREF_VERSION, from + 1);
    store->Flush();
}

int Preferences::MaxMasterThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 2, 64);
}

int Preferences::DefaultMasterThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
}

int Preferences::MasterThreads() {
    PreferenceStore* store = Store();
    if (store == nullptr || !store->HasKey(KEY_MASTER_THREADS)) return DefaultMasterThreads();
    const int stored = store->GetInt(KEY_MASTER_THREADS);
    return stored >= 1 && stored <= MaxMasterThreads() ? stored : DefaultMasterThreads();
}

// Puzzle 37 is kept under "Puzzle_1" at bit 5, since 37 / 32 is 1 and 37 % 32 is 5. Both methods
// must use the same divisor, and another one would misread progress already stored.
std::string Preferences::PuzzleProgressKey(int puzzle) {
    return std::string(KEY_PUZZLE_PROGRESS) + std::to_string(puzzle / 32);
}

int Preferences::PuzzleProgressBit(int puzzle) {
    return puzzle % 32;
}

bool Preferences::IsPuzzleSolved(int puzzle) {
    PreferenceStore* store = Store();
    // A negative number would give a negative shift count, which is undefined.
    if (!store || puzzle < 0) return false;
    // Unsigned, so that the top bit (puzzle 31, for example) shifts down without sign extension.
    auto bits = static_cast<uint32_t>(store->GetInt(PuzzleProgressKey(puzzle)));
    return (bits >> PuzzleProgressBit(puzzle)) & 1U;
}

void Preferences::MarkPuzzleSolved(int puzzle) {
    PreferenceStore* store = Store();
    if (!store || puzzle < 0) return;
    const std::string key = PuzzleProgressKey(puzzle);
    // The whole value is read first, so the other 31 puzzles sharing the key keep their bits.
    auto bits = static_cast<uint32_t>(store->GetInt(key));
    bits |= 1U << PuzzleProgressBit(puzzle);
    store->SetInt(key, static_cast<int>(bits));
}

}  // namespace stackmate
