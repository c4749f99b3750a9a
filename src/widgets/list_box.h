#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "widgets/event.h"

namespace stackmate {

// A paged list: `items` are the on-screen slots, `data` every entry; page p shows entries
// p * slots .. p * slots + slots - 1. Selecting a slot reports the entry's index; deleting one
// reports the slot, and the listener confirms and calls DeleteSelected.
class ListBox : public platform::Node::Attachment {
  public:
    struct Item {
        platform::Node* title = nullptr;
        platform::Node* date = nullptr;
        platform::Node* image = nullptr;
        platform::Node* root = nullptr;  // shown and hidden with hideItem
        // The row's width: the title takes it all (but the margins) when the entry has no
        // date, and leaves the date's column free otherwise. 0 keeps the title as it is.
        float rowWidth = 0;
    };
    // The title's left margin in a row and its width beside a date.
    static constexpr float TITLE_MARGIN = 16;
    static constexpr float DATED_TITLE_WIDTH = 300;
    // Sizes and places a slot's title for an entry with or without a date.
    static void FitTitle(const Item& item, bool dated);
    struct Data {
        std::string title, date;
    };

    Event<int> OnItemSelected;  // the entry's index
    Event<int> OnItemDeleted;   // the slot
    std::vector<Item> items;
    platform::Node* TEXT_PageCounter = nullptr;
    std::string activeSprite, inactiveSprite;
    std::string defaultTitle, defaultDate;
    platform::Node* arrowLeft = nullptr;
    platform::Node* arrowRight = nullptr;
    // Shown instead of the page counter while the list is empty (optional).
    platform::Node* emptyNote = nullptr;
    bool hideItem = true;
    int page = 0;
    int selectedItem = -1;
    std::vector<Data> data;

    void AddOptions(const std::vector<std::string>& titles, const std::vector<std::string>& dates);
    void DisplayPage(int pageno);
    void DisplayItem(int itemid);
    void NextPage(int step);
    void SelectItem(int itemid);
    void DeleteItem(int itemid);
    void DeleteSelected();
    void RemoveOption(int optionid);
    bool ValidateItem(int itemid) const;
    int GetMaxPages() const;
    std::string GetSelectedName() const;
    std::string GetName(int i) const;
    bool IsEmpty() const { return data.empty(); }

  private:
    int Slots() const { return static_cast<int>(items.size()); }
};

}  // namespace stackmate
