// The main menu's settings pages and the option selectors, filled from and stored to the
// preference store.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"
#include "settings/sound_manager.h"
#include "ui/start_menu.h"
#include "widgets/check_button.h"
#include "widgets/input_field.h"
#include "widgets/radio_button.h"
#include "widgets/select_button.h"
#include "widgets/show_volume.h"
#include "widgets/slider_button.h"

namespace stackmate {

namespace {

// The store must exist before any function below runs, as the pointer is not checked.
platform::PreferenceStore& Store() {
    return *platform::Engine::Get().preferences;
}

// A stored option shown on a selector; a value outside its options shows option 0.
void Select(SelectButton* select, const char* key, int offset = 0) {
    if (select == nullptr) return;
    // A positive maxOptions sets the limit; otherwise the number of messages does.
    const int count =
        select->maxOptions > 0 ? select->maxOptions : static_cast<int>(select->msgid.size());
    const int value = Store().GetInt(key) + offset;
    // With three options, a stored 2 shows the last one and a stored 3 shows option 0. The stored
    // value itself is not corrected here.
    select->SetButton(value >= 0 && value < count ? value : 0);
}

// The options are the node's children, so their number is the limit for the stored value.
void Radio(RadioButton* radio, const char* key) {
    if (radio == nullptr || radio->node == nullptr) return;
    const int value = Store().GetInt(key);
    radio->SelectButton(value >= 0 && value < static_cast<int>(radio->node->ChildCount()) ? value
                                                                                          : 0);
}

void Tick(CheckButton* check, const char* key) {
    if (check != nullptr) check->SetButton(Store().GetInt(key) > 0);
}

// A missing box leaves the stored value alone instead of writing 0.
void Keep(CheckButton* check, const char* key) {
    if (check != nullptr) Store().SetInt(key, check->GetOption() ? 1 : 0);
}

// Strips spaces and tabs at both ends and keeps those inside: "  Ann b " has a = 2 and b = 6,
// which gives the five characters "Ann b". A string of blanks returns early, because substr would
// throw on npos as its start.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

}  // namespace

// Only shows what is stored. LANGUAGE_SetList calls this and the two functions below again, so
// they must stand being repeated.
void StartMenu::InitButtons() {
    Select(SELECT_Player, Preferences::KEY_AI_PLAYER);
    Select(SELECT_FormationType, Preferences::KEY_AI_FORMATION);
    Select(SELECT_AI_Gamemode, Preferences::KEY_AI_GAMEMODE);
    Select(SELECT_Player_Gamemode, Preferences::KEY_PLAYER_GAMEMODE);
    Select(SELECT_Online_Gamemode, Preferences::KEY_ONLINE_GAMEMODE);
    Radio(RADIO_AI_GameTimer, Preferences::KEY_AI_GAMETIMER);
    Radio(RADIO_AI_PlayerTimer, Preferences::KEY_AI_PLAYERTIMER);
    Select(SELECT_AI_Difficulty, Preferences::KEY_AI_DIFFICULTY);
    Select(SELECT_EXPLORE_Difficulty_1, Preferences::KEY_EXPLORE_DIFFICULTY_1);
    Select(SELECT_EXPLORE_Difficulty_2, Preferences::KEY_EXPLORE_DIFFICULTY_2);
    Select(SELECT_CameraType, Preferences::KEY_CAMERA_TYPE);
    Radio(RADIO_Player_GameTimer, Preferences::KEY_PLAYER_GAMETIMER);
    Radio(RADIO_Player_PlayerTimer, Preferences::KEY_PLAYER_PLAYERTIMER);
    Select(SELECT_Player_FormationType, Preferences::KEY_PLAYER_FORMATION);
}

void StartMenu::InitSettings() {
    Tick(CHECK_Undo, Preferences::KEY_UNDO);
    Tick(CHECK_Tips, Preferences::KEY_TIPS);
    Tick(CHECK_Tutor, Preferences::KEY_TUTOR);
    Tick(CHECK_Coords, Preferences::KEY_COORDINATES);
    Tick(CHECK_Danger, Preferences::KEY_SHOW_MARKER_DANGER);
    Tick(CHECK_LastMove, Preferences::KEY_SHOW_MARKER_LASTMOVE);
    Tick(CHECK_Moves, Preferences::KEY_SHOW_MARKER_MOVES);
    Tick(CHECK_Turn, Preferences::KEY_PLAYER_TURN);
    Tick(CHECK_Animation, Preferences::KEY_ANIMATED_MOVE);
    Tick(CHECK_Privacy, Preferences::KEY_GDPR);
    // The agreement page and the settings page each have a privacy box, and both show the same
    // stored key.
    Tick(CHECK_AgreementPrivacy, Preferences::KEY_GDPR);
    // Must follow the ticking of CHECK_Tutor, since with tips off it clears that box whatever was
    // stored.
    if (CHECK_Tips != nullptr) DisableTutor(CHECK_Tips->GetOption());
}

void StartMenu::InitAudioSettings() {
    if (SLIDER_sfxVolume != nullptr)
        SLIDER_sfxVolume->Set(Store().GetFloat(Preferences::KEY_VOLUME_SFX));
    Tick(CHECK_SFX, Preferences::KEY_ENABLE_SFX);
    Tick(CHECK_Autosave, Preferences::KEY_AUTOSAVE);
    if (NAME_INPUTTEXT != nullptr)
        NAME_INPUTTEXT->SetText(Store().GetString(Preferences::KEY_NAME_PLAYER1));
    // The sound manager takes the stored values again, so cancelling the page also puts back a
    // volume or switch that had been changed in it.
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->SetSFXVolume(Store().GetFloat(Preferences::KEY_VOLUME_SFX));
        SoundManager::instance->EnableSFX(Store().GetInt(Preferences::KEY_ENABLE_SFX) > 0);
    }
    // The slider runs opposite to the stored scale: if the maximum were 10, a scale of 7 would
    // stand at 3. SaveAudioSettings applies the same subtraction to get 7 back.
    if (SLIDER_BoardScale != nullptr)
        SLIDER_BoardScale->Set(BOARD_SCALE_MAX - Store().GetFloat(Preferences::KEY_BOARD_SCALE));
    if (SLIDER_MasterThreads != nullptr)
        SLIDER_MasterThreads->Set(static_cast<float>(Preferences::MasterThreads()));
    // The readouts are refreshed last, when the sliders already have their values.
    for (ShowVolume* value : {SHOW_sfxVolume, SHOW_BoardScale, SHOW_MasterThreads})
        if (value != nullptr) value->Show();
}

// Without save the boxes go back to what is stored and the menu stays open; with save they are
// stored and the menu is hidden.
void StartMenu::SaveSettings(bool save) {
    if (!save) {
        InitSettings();
        return;
    }
    Keep(CHECK_Undo, Preferences::KEY_UNDO);
    Keep(CHECK_Tips, Preferences::KEY_TIPS);
    Keep(CHECK_Tutor, Preferences::KEY_TUTOR);
    Keep(CHECK_Coords, Preferences::KEY_COORDINATES);
    Keep(CHECK_Danger, Preferences::KEY_SHOW_MARKER_DANGER);
    Keep(CHECK_LastMove, Preferences::KEY_SHOW_MARKER_LASTMOVE);
    Keep(CHECK_Moves, Preferences::KEY_SHOW_MARKER_MOVES);
    Keep(CHECK_Turn, Preferences::KEY_PLAYER_TURN);
    Keep(CHECK_Animation, Preferences::KEY_ANIMATED_MOVE);
    // The privacy box of this page is stored too, or changing it would be lost.
    Keep(CHECK_Privacy, Preferences::KEY_GDPR);
    // One flush after all the keys, so the page is written out together.
    Store().Flush();
    HideMenu();
}

void StartMenu::SaveAudioSettings(bool save) {
    if (!save) {
        InitAudioSettings();
        return;
    }
    if (SLIDER_sfxVolume != nullptr)
        Store().SetFloat(Preferences::KEY_VOLUME_SFX, SLIDER_sfxVolume->value());
    Keep(CHECK_SFX, Preferences::KEY_ENABLE_SFX);
    Keep(CHECK_Autosave, Preferences::KEY_AUTOSAVE);
    if (SoundManager::instance != nullptr) {
        // Read back from the store and not from the slider, so a value is there even when the page
        // has no slider.
        SoundManager::instance->SetSFXVolume(Store().GetFloat(Preferences::KEY_VOLUME_SFX));
        SoundManager::instance->EnableSFX(Store().GetInt(Preferences::KEY_ENABLE_SFX) > 0);
    }
    if (NAME_INPUTTEXT != nullptr) {
        const std::string name = Trim(NAME_INPUTTEXT->Text());
        const std::string stored = Store().GetString(Preferences::KEY_NAME_PLAYER1);
        // A new name is stored trimmed. An empty or unchanged one is not stored, and the field
        // returns to the stored name, which also drops blanks typed around it.
        if (!name.empty() && name != stored)
            Store().SetString(Preferences::KEY_NAME_PLAYER1, name);
        else
            NAME_INPUTTEXT->SetText(stored);
    }
    if (SLIDER_BoardScale != nullptr)
        Store().SetFloat(Preferences::KEY_BOARD_SCALE,
                         BOARD_SCALE_MAX - SLIDER_BoardScale->value());
    // Rounded, because a plain cast would cut a slider value of 3.99 down to 3 threads.
    if (SLIDER_MasterThreads != nullptr)
        Store().SetInt(Preferences::KEY_MASTER_THREADS,
                       static_cast<int>(std::lround(SLIDER_MasterThreads->value())));
    Store().Flush();
    HideMenu();
}

void StartMenu::SetAgreement() {
    Store().SetInt(Preferences::KEY_AGREEMENT, 1);
    // Consent is stored as 1 only if the box exists and is ticked; a missing box counts as no.
    Store().SetInt(
        Preferences::KEY_GDPR,
        CHECK_AgreementPrivacy != nullptr && CHECK_AgreementPrivacy->GetOption() ? 1 : 0);
    Store().Flush();
    // The settings page's box must follow, or the next SaveSettings would write its old state over
    // this answer.
    if (CHECK_Privacy != nullptr) Tick(CHECK_Privacy, Preferences::KEY_GDPR);
    if (menus[MENU_AGREEMENT] != nullptr) menus[MENU_AGREEMENT]->active = false;
    ShowMenu(MENU_MAIN);
}

// Despite the name, true enables the tutor box and false disables it. The tutor depends on tips,
// so InitSettings passes the state of the tips box.
void StartMenu::DisableTutor(bool enable) {
    if (CHECK_Tutor == nullptr) return;
    CHECK_Tutor->Enable(enable);
    // Clears the box only; the stored value changes when SaveSettings runs. Enabling the box again
    // does not bring the tick back.
    if (!enable) CHECK_Tutor->SetButton(false);
    // The picture fades to 0.4 opacity so that the box looks as unavailable as it is.
    if (CHECK_Tutor->node != nullptr && CHECK_Tutor->node->image)
        CHECK_Tutor->node->image->tint.a = enable ? 1.0f : 0.4f;
}

// Option 1 locks the formation selector, and any other option frees it again. The first argument
// is not used.
void StartMenu::SELECT_AI_DisableFormation(int, int newObjectid) {
    if (SELECT_FormationType != nullptr) SELECT_FormationType->Disable(newObjectid == 1);
}

// The same rule for the selector of the two-player page, which is kept apart so that each page
// locks only its own.
void StartMenu::SELECT_PLAYER_DisableFormation(int, int newObjectid) {
    if (SELECT_Player_FormationType != nullptr)
        SELECT_Player_FormationType->Disable(newObjectid == 1);
}

}  // namespace stackmate
