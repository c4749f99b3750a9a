#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/node.h"
#include "scene/looks.h"

namespace stackmate {

class RadioButton;
class ScrollArea;
class SelectButton;

// The appearance screen's controller: a category selector (board, pieces and the four board
// markers), the options of the category on show in a horizontal scroll area, a label
// "chosen / count", and a sample board that previews every choice at once. Saving stores the
// choices as the preferences the game scene applies when a game starts.
class Customise : public platform::Node::Attachment {
  public:
    // The categories, in the selector's order.
    enum Category {
        TABLE,
        PIECE_SKIN,
        MARKER_SELECTED,
        MARKER_LASTMOVE,
        MARKER_MOVE,
        MARKER_ATTACKED,
        CATEGORY_COUNT
    };
    // Width of one option in the scroll area (interface units).
    static constexpr int OPTION_WIDTH = 65;

    ~Customise() override;

    int MIN_SCROLL_ELEMENTS = 4;
    SelectButton* SELECT_Object = nullptr;
    std::array<platform::Node*, CATEGORY_COUNT> CUSTOMISE_Object{};
    RadioButton* RADIO_Table = nullptr;
    platform::Node* table = nullptr;
    RadioButton* RADIO_PieceSkin = nullptr;
    RadioButton* RADIO_MARKER_Selected = nullptr;
    std::vector<platform::Node*> MARKER_Selected;
    RadioButton* RADIO_MARKER_LastMove = nullptr;
    std::vector<platform::Node*> MARKER_LastMove;
    RadioButton* RADIO_MARKER_Move = nullptr;
    platform::Node* MARKER_Move = nullptr;
    // What each preview move marker stands on, in MARKER_Move's child order.
    std::vector<MarkerTarget> moveTargets;
    RadioButton* RADIO_MARKER_Attacked = nullptr;
    platform::Node* MARKER_Attacked = nullptr;
    ScrollArea* scrollRect = nullptr;
    platform::Node* CUSTOMISE_SelectedElement = nullptr;
    RadioButton* activeRadio = nullptr;
    platform::Node* pieces = nullptr;
    std::string TEXTURE_MARKER_selected;
    platform::Camera* camera = nullptr;
    // The board picture's size (squares) of the preview.
    int tiles = 9;

    void Start();
    void SetOptions(int oldObjectid, int newObjectid);
    void CustomiseTable(int oldOption, int newOption);
    void CustomisePiece(int oldOption, int newOption);
    void CustomiseMarkerSelect(int oldOption, int newOption);
    void CustomiseMarkerLastMove(int oldOption, int newOption);
    void CustomiseMarkerMove(int oldOption, int newOption);
    void CustomiseMarkerAttacked(int oldOption, int newOption);
    // Gives look `matid` of `kind` to the drawing of each marker (a look without a picture
    // draws `tex`); nothing when there is no such look.
    void CustomiseMarkers(const std::vector<platform::Node*>& markers, MarkerKind kind, int matid,
                          const std::string& tex = "");
    // The same for every child of `markers`, each drawn as on its target (`targets` beside the
    // children; empty squares where it ends).
    void CustomiseMarkers(platform::Node* markers, MarkerKind kind, int matid,
                          const std::vector<MarkerTarget>& targets = {});
    // Stores the choices and returns to the main menu, or (false) puts every choice back to
    // the stored one and stays.
    void SaveChanges(bool save);
    void CUSTOMISE_NextOption(int step);
    void CUSTOMISE_SetOption(int option);
    // Leaves for the main menu without storing anything.
    void Leave();

    // The option group of a category (null for an unknown one).
    RadioButton* Radio(int category) const;

  private:
    void Update();
    void SelectStored();
    void ScrollToChosen();
    void ShowChosen();
    int shownCategory_ = 0;
};

}  // namespace stackmate
