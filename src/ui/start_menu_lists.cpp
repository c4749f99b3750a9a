// The main menu's lists: saved formations, replays and custom puzzles with their dates and
// deletion, the languages and the puzzles.
#include <ctime>

#include "game/puzzle_file.h"
#include "game/replay_file.h"
#include "platform/engine.h"
#include "platform/plain_text.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/start_menu.h"
#include "widgets/list_box.h"

namespace stackmate {

namespace {

platform::Engine& Eng() {
    return platform::Engine::Get();
}

// "MM/dd/yy" in local time.
std::string ShortDate(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

// Whether a file's text is one its reader takes (the file as a whole; the game still checks
// its turns when it plays it).
using FileCheck = bool (*)(std::string_view text, std::string_view name);

bool ReplayReads(std::string_view text, std::string_view name) {
    ReplayFile replay;
    std::string error;
    return ParseReplayFile(text, name, replay, error);
}

bool PuzzleReads(std::string_view text, std::string_view name) {
    PuzzleFile puzzle;
    std::string error;
    return ParsePuzzleFile(text, name, puzzle, error);
}

// The files of a folder of the data folder (created when missing): names without the
// extension and creation dates; with `check`, a file its reader refuses is marked damaged in
// place of its date.
void FillList(ListBox* list, const std::string& folder, const std::string& extension,
              FileCheck check = nullptr) {
    if (list == nullptr || !Eng().data) return;
    Eng().data->CreateFolder(folder);
    std::vector<std::string> titles, dates;
    for (const std::string& file : Eng().data->List(folder, "*" + extension)) {
        titles.push_back(file.substr(0, file.size() - extension.size()));
        const std::string name = folder + "/" + file;
        if (check != nullptr) {
            const std::optional<std::string> text = Eng().data->Read(name);
            if (!text || !check(*text, name)) {
                dates.push_back("<color=#E05A4F>" + Language::Message(Language::DAMAGED_FILE) +
                                "</color>");
                continue;
            }
        }
        const auto created = Eng().data->CreationTime(name);
        dates.push_back(created ? ShortDate(*created) : "");
    }
    list->AddOptions(titles, dates);
}

}  // namespace

void StartMenu::FillFileLists() {
    FillList(LISTBOX_Formations, "Formations", ".gsf");
    FillList(LISTBOX_Replay, "Replays", ".rpl", ReplayReads);
    FillList(LISTBOX_CustomPuzzles, "Puzzles", ".pzl", PuzzleReads);
    if (LISTBOX_Formations != nullptr) {
        const std::string last = Eng().preferences->GetString(Preferences::KEY_LAST_FORMATION);
        int index = 0;
        for (size_t i = 0; i < LISTBOX_Formations->data.size(); ++i)
            if (LISTBOX_Formations->data[i].title == last) index = static_cast<int>(i);
        LISTBOX_Formations->DisplayItem(index);
    }
    if (LISTBOX_Replay != nullptr) LISTBOX_Replay->DisplayPage(0);
    if (LISTBOX_CustomPuzzles != nullptr) LISTBOX_CustomPuzzles->DisplayPage(0);
}

// The index isn't needed: after a yes, OnDialogResponse calls DeleteSelected, which asks the list
// for its selected name. The next two handlers work the same way.
void StartMenu::REPLAY_DeleteFile(int) {
    ShowMenuDialog(DELETE_REPLAY);
}

void StartMenu::FORMATION_DeleteFile(int) {
    ShowMenuDialog(DELETE_FORMATION);
}

void StartMenu::PUZZLE_CUSTOM_DeleteFile(int) {
    ShowMenuDialog(DELETE_TESTCASE);
}

void StartMenu::DeleteSelected(ListBox* list, const std::string& folder,
                               const std::string& extension) {
    if (list == nullptr) return;
    // Read before the entry leaves the list, because the name is still needed to find the file.
    const std::string name = list->GetSelectedName();
    list->DeleteSelected();
    if (name.empty()) return;
    const std::string file = folder + "/" + name + extension;
    if (Eng().data->Exists(file)) Eng().data->Delete(file);
    // A deleted formation must not remain stored as the last one used, so the preference is
    // cleared and flushed at once.
    if (folder == "Formations" &&
        Eng().preferences->GetString(Preferences::KEY_LAST_FORMATION) == name) {
        Eng().preferences->SetString(Preferences::KEY_LAST_FORMATION, "");
        Eng().preferences->Flush();
    }
}

// Refills the lists and settings pages that show text, at start and after each language change. It
// doesn't switch the language itself: the table must already be loaded, and lang only decides
// which entry is marked and shown.
void StartMenu::LANGUAGE_SetList(int lang) {
    if (LISTBOX_Language != nullptr) {
        std::vector<std::string> names, marks;
        for (int i = 0; i < Language::LANGUAGES; ++i) {
            names.emplace_back(Language::language_name[i]);
            marks.push_back(i == lang ? "<b>" + Language::Message(Language::SELECTED) : "");
        }
        LISTBOX_Language->AddOptions(names, marks);
        LISTBOX_Language->DisplayItem(lang);
    }
    InitButtons();
    InitSettings();
    InitAudioSettings();

    std::vector<std::string> puzzles, complete;
    if (const auto file = Eng().text->Load("Puzzles/Puzzles_List")) {
        // One title a line; a byte-order mark an editor put before the first is not part of it.
        const std::string_view list = platform::SkipByteOrderMark(*file);
        // The view points into file, so each line is copied out. A last line without a newline
        // ends at list.size(), and a trailing '\r' is dropped. Blank lines take no number: "A",
        // blank, "B" gives A index 0 and B index 1.
        size_t start = 0;
        while (start < list.size()) {
            size_t end = list.find('\n', start);
            if (end == std::string_view::npos) end = list.size();
            std::string line(list.substr(start, end - start));
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) {
                // This index looks up the solved mark, so inserting a title in the middle of the
                // list shifts the marks of those after it.
                const int j = static_cast<int>(puzzles.size());
                puzzles.push_back(line);
                complete.push_back(
                    Preferences::IsPuzzleSolved(j) ? Language::Message(Language::COMPLETE) : "");
            }
            start = end + 1;
        }
    }
    // Set even when the list can't be loaded; the count is then 0.
    GameSettings::Create().SetPuzzleCount(static_cast<int>(puzzles.size()));
    if (LISTBOX_Puzzles != nullptr) {
        LISTBOX_Puzzles->AddOptions(puzzles, complete);
        LISTBOX_Puzzles->DisplayPage(0);
    }
}

void StartMenu::LANGUAGE_Select(int optionid) {
    if (optionid == Eng().preferences->GetInt(Preferences::KEY_LANGUAGE)) return;
    Language& language = Language::Create();
    language.LoadLanguage(optionid);
    if (language.GetLanguage() != optionid) {
        // No table for that language in this build: keep the one in use, and say so.
        ShowNotBuilt(Language::NOT_BUILT);
        return;
    }
    Eng().preferences->SetInt(Preferences::KEY_LANGUAGE, optionid);
    Eng().preferences->Flush();
    language.Init();
    LANGUAGE_SetList(optionid);
    ShowAccountStatus();  // made of messages, not one of them
}

}  // namespace stackmate
