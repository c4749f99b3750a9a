/*
 * Runs the appearance screen by passing each choice from an option group to the sample board, and
 * to the preferences only on saving. Start wires the groups to the preview handlers, selects the
 * stored options and asks for a frame callback. The category selector calls SetOptions, which
 * swaps the visible row and makes its group the active one; the arrows and swatches then act on
 * that group alone. All the pointers must be filled in before Start, though a null one mostly just
 * turns off its part of the screen.
 */
#include "ui/customise.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/pictures.h"
#include "settings/format.h"
#include "settings/preferences.h"
#include "ui/menu_scene.h"
#include "widgets/radio_button.h"
#include "widgets/scroll_area.h"
#include "widgets/select_button.h"

namespace stackmate {

using platform::Engine;
using platform::Node;

namespace {

// The preference each category is stored under, in the categories' order.
constexpr std::array<const char*, Customise::CATEGORY_COUNT> KEYS = {
    Preferences::KEY_TABLE_MATERIAL, Preferences::KEY_PIECE_SKIN,
    Preferences::KEY_MARKER_SELECT,  Preferences::KEY_MARKER_LASTMOVE,
    Preferences::KEY_MARKER_MOVE,    Preferences::KEY_MARKER_ATTACKED};

// The options are the children of the group's node, so that node must hold nothing else. A missing
// group counts as empty.
int OptionCount(const RadioButton* radio) {
    return radio != nullptr && radio->node != nullptr ? static_cast<int>(radio->node->ChildCount())
                                                      : 0;
}

// The option a stored value names (the piece set is stored counted from 1), within the group.
// Counted in 64 bits: any int may be stored, and the lowest has no int one below it.
int StoredOption(int category, const RadioButton* radio) {
    const long long stored = Engine::Get().preferences->GetInt(KEYS[category]);
    const long long option = category == Customise::PIECE_SKIN ? stored - 1 : stored;
    // With five piece sets, a stored 9 becomes option 8 and is held to 4, and a stored 0 becomes
    // -1 and is held to 0. The inner max keeps the upper bound from falling below the lower one
    // when the group is empty.
    return static_cast<int>(std::clamp(option, 0LL, std::max(OptionCount(radio) - 1LL, 0LL)));
}

}  // namespace

Customise::~Customise() {
    // The frame callback captures this object, so it must go before the object does. The engine
    // may already be gone by then, hence the test.
    if (Engine::HasCurrent()) Engine::Get().frames.RemoveAll(this);
}

RadioButton* Customise::Radio(int category) const {
    switch (category) {
        case TABLE:
            return RADIO_Table;
        case PIECE_SKIN:
            return RADIO_PieceSkin;
        case MARKER_SELECTED:
            return RADIO_MARKER_Selected;
        case MARKER_LASTMOVE:
            return RADIO_MARKER_LastMove;
        case MARKER_MOVE:
            return RADIO_MARKER_Move;
        case MARKER_ATTACKED:
            return RADIO_MARKER_Attacked;
        default:
            return nullptr;
    }
}

void Customise::Start() {
    Engine& engine = Engine::Get();
    if (scrollRect != nullptr)
        MIN_SCROLL_ELEMENTS = static_cast<int>(scrollRect->width) / OPTION_WIDTH;
    if (camera != nullptr && engine.device) {
        // Half the nine-square width divided by the aspect ratio is the half height that fits the
        // whole board across. A 1080 x 2400 screen has a ratio of 0.45 and needs 10; the max only
        // ever widens the view.
        const platform::Vec2 screen = engine.device->ScreenSize();
        if (screen.x > 0 && screen.y > 0)
            camera->orthographicSize =
                std::max(camera->orthographicSize, 4.5f / (screen.x / screen.y));
    }
    if (SELECT_Object != nullptr) {
        SELECT_Object->OnChangeValue.Subscribe([this](int a, int b) { SetOptions(a, b); });
        SELECT_Object->SetButton(0);
    }
    // Indexed by category, so the order must match the Category enum, as KEYS must.
    const std::array<void (Customise::*)(int, int), CATEGORY_COUNT> handlers = {
        &Customise::CustomiseTable,        &Customise::CustomisePiece,
        &Customise::CustomiseMarkerSelect, &Customise::CustomiseMarkerLastMove,
        &Customise::CustomiseMarkerMove,   &Customise::CustomiseMarkerAttacked};
    for (int category = 0; category < CATEGORY_COUNT; ++category)
        if (RadioButton* radio = Radio(category)) {
            auto handler = handlers[category];
            radio->OnChangeValue.Subscribe(
                [this, handler](int a, int b) { (this->*handler)(a, b); });
        }
    // Comes after the subscriptions, so that a change raised by selecting a stored option reaches
    // the preview.
    SelectStored();
    activeRadio = RADIO_Table;
    ShowChosen();
    CUSTOMISE_NextOption(0);
    engine.frames.OnUpdate(this, [this](float) { Update(); });
}

void Customise::SelectStored() {
    for (int category = 0; category < CATEGORY_COUNT; ++category)
        if (RadioButton* radio = Radio(category); OptionCount(radio) > 0)
            radio->SelectButton(StoredOption(category, radio));
}

void Customise::SetOptions(int oldObjectid, int newObjectid) {
    // The old row is hidden before the new one is shown, so choosing the same category again
    // leaves it visible. An old id outside the range is skipped.
    if (oldObjectid >= 0 && oldObjectid < CATEGORY_COUNT && CUSTOMISE_Object[oldObjectid])
        CUSTOMISE_Object[oldObjectid]->active = false;
    if (newObjectid < 0 || newObjectid >= CATEGORY_COUNT) return;
    shownCategory_ = newObjectid;
    if (Node* row = CUSTOMISE_Object[newObjectid]) {
        row->active = true;
        if (scrollRect != nullptr) scrollRect->SetContent(row);
    }
    activeRadio = Radio(newObjectid);
    ScrollToChosen();
    ShowChosen();
}

void Customise::ScrollToChosen() {
    if (scrollRect == nullptr || activeRadio == nullptr) return;
    const int options = OptionCount(activeRadio);
    // With 10 options and room for 7, each option moves the position by 1/3, so option 3 gives 1
    // and later ones ask for more. The strict comparison also rules out a division by zero when
    // the options just fit.
    if (options > MIN_SCROLL_ELEMENTS)
        scrollRect->SetHorizontalPosition(1.0f / static_cast<float>(options - MIN_SCROLL_ELEMENTS) *
                                          static_cast<float>(activeRadio->GetOption()));
    else
        scrollRect->SetHorizontalPosition(0);
}

void Customise::ShowChosen() {
    if (CUSTOMISE_SelectedElement == nullptr || activeRadio == nullptr) return;
    if (!CUSTOMISE_SelectedElement->label) CUSTOMISE_SelectedElement->label.emplace();
    CUSTOMISE_SelectedElement->label->text =
        Format("{0} / {1}", {static_cast<long long>(activeRadio->GetOption() + 1),
                             static_cast<long long>(OptionCount(activeRadio))});
}

// A step of 0 serves to refresh the scroll position and the label, as Start and SaveChanges do.
void Customise::CUSTOMISE_NextOption(int step) {
    if (activeRadio == nullptr) return;
    activeRadio->NextOption(step);
    ScrollToChosen();
    ShowChosen();
}

void Customise::CUSTOMISE_SetOption(int option) {
    // Unlike stepping, picking an option directly leaves the scroll position as it is.
    if (activeRadio == nullptr || option < 0 || option >= OptionCount(activeRadio)) return;
    activeRadio->SelectButton(option);
    ShowChosen();
}

void Customise::CustomiseTable(int, int newOption) {
    if (table == nullptr) return;
    const std::string picture = BoardPictureId(newOption, tiles);
    // A look whose picture is not found leaves the board as it was.
    if (platform::Pictures::Shared().Find(picture) == nullptr) return;
    if (!table->image) table->image.emplace();
    table->image->picture = picture;
}

void Customise::CustomisePiece(int, int newOption) {
    const int skin = newOption + 1;
    // The set's picture 0 stands for the whole set: if it is missing, no piece changes.
    if (pieces == nullptr || platform::Pictures::Shared().Find(PiecePictureId(skin, 0)) == nullptr)
        return;
    for (size_t i = 0; i < pieces->ChildCount(); ++i) {
        Node* piece = pieces->Child(i);
        if (!piece->image) continue;
        // A preview piece is named after its picture index (type + 14 x owner).
        piece->image->picture = PiecePictureId(skin, std::atoi(piece->Name().c_str()));
    }
}

void Customise::CustomiseMarkerSelect(int, int newOption) {
    CustomiseMarkers(MARKER_Selected, MarkerKind::Select, newOption, TEXTURE_MARKER_selected);
}

void Customise::CustomiseMarkerLastMove(int, int newOption) {
    CustomiseMarkers(MARKER_LastMove, MarkerKind::LastMove, newOption);
}

void Customise::CustomiseMarkerMove(int, int newOption) {
    CustomiseMarkers(MARKER_Move, MarkerKind::Move, newOption, moveTargets);
}

void Customise::CustomiseMarkerAttacked(int, int newOption) {
    CustomiseMarkers(MARKER_Attacked, MarkerKind::Attacked, newOption);
}

void Customise::CustomiseMarkers(const std::vector<Node*>& markers, MarkerKind kind, int matid,
                                 const std::string& tex) {
    MarkerStyle style;
    // The style is looked up once and shared by the markers; an unknown look leaves them
    // unchanged.
    if (!FindMarkerLook(kind, matid, style)) return;
    if (style.picture.empty()) style.picture = tex;
    for (Node* marker : markers)
        ApplyMarkerStyle(marker, style);
}

void Customise::CustomiseMarkers(Node* markers, MarkerKind kind, int matid,
                                 const std::vector<MarkerTarget>& targets) {
    MarkerStyle style;
    if (markers == nullptr || !FindMarkerLook(kind, matid, style)) return;
    for (size_t i = 0; i < markers->ChildCount(); ++i)
        ApplyMarkerStyle(markers->Child(i), style,
                         i < targets.size() ? targets[i] : MarkerTarget::Empty);
}

void Customise::SaveChanges(bool save) {
    platform::PreferenceStore& prefs = *Engine::Get().preferences;
    if (!save) {
        // Nothing has been written before a save, so the preferences still hold the choices to go
        // back to.
        SelectStored();
        CUSTOMISE_NextOption(0);
        return;
    }
    // Adding 1 to the piece set mirrors the subtraction in StoredOption: option 2 is stored as 3
    // and read back as 2. A category without a group keeps its stored value.
    for (int category = 0; category < CATEGORY_COUNT; ++category)
        if (const RadioButton* radio = Radio(category))
            prefs.SetInt(KEYS[category], radio->GetOption() + (category == PIECE_SKIN ? 1 : 0));
    prefs.Flush();
    Engine::Get().scenes.LoadScene(MENU_SCENE);
}

void Customise::Leave() {
    Engine::Get().scenes.LoadScene(MENU_SCENE);
}

void Customise::Update() {
    Engine& engine = Engine::Get();
    // The device's back button undoes the unsaved choices and stays here, while the on-screen one
    // calls Leave.
    if (engine.device && engine.device->BackPressed()) SaveChanges(false);
}

}  // namespace stackmate
