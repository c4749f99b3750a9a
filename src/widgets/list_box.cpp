/*
 * Maps a vector of entries onto a fixed set of row nodes, one page at a time. Callers fill the
 * data, then call DisplayPage or DisplayItem, which write the rows, arrows and counter; AddOptions
 * alone redraws nothing. Row numbers coming from the interface are slots, and adding page *
 * Slots() turns them into entry indices. Deletion takes two steps: DeleteItem remembers the slot
 * and raises the event, and DeleteSelected later removes the entry.
 */
#include "widgets/list_box.h"

#include <algorithm>

#include "settings/format.h"

namespace stackmate {
namespace {

void SetText(platform::Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (!node->label) node->label.emplace();
    node->label->text = text;
}

void ShowSprite(platform::Node* image, const std::string& sprite) {
    if (image == nullptr) return;
    // An empty sprite name hides the image node.
    image->active = !sprite.empty();
    if (!image->image) image->image.emplace();
    image->image->picture = sprite;
}

}  // namespace

void ListBox::AddOptions(const std::vector<std::string>& titles,
                         const std::vector<std::string>& dates) {
    // The old entries are replaced, while page and selectedItem stay as they were. Entries beyond
    // the end of dates get an empty date.
    data.clear();
    data.reserve(titles.size());
    for (size_t i = 0; i < titles.size(); ++i)
        data.push_back({titles[i], i < dates.size() ? dates[i] : std::string()});
}

int ListBox::GetMaxPages() const {
    const int n = Slots();
    // Rounds up: 11 entries in 5 slots give (11 + 4) / 5 = 3 pages, and an empty list gives 0.
    return n > 0 ? (static_cast<int>(data.size()) + n - 1) / n : 0;
}

void ListBox::DisplayPage(int pageno) {
    const int pages = GetMaxPages();
    if (page > pages) return;
    page = pageno;
    if (arrowLeft != nullptr) arrowLeft->active = page != 0;
    if (arrowRight != nullptr) arrowRight->active = page < pages - 1;
    if (emptyNote != nullptr) emptyNote->active = data.empty();
    if (TEXT_PageCounter != nullptr) TEXT_PageCounter->active = !data.empty();
    // The page is counted from 1 for the reader, and the total is at least 1 although an empty
    // list has 0 pages.
    SetText(TEXT_PageCounter, Format("{0} / {1}", {static_cast<long long>(page + 1),
                                                   static_cast<long long>(std::max(pages, 1))}));
    const int n = Slots();
    for (int i = 0; i < n; ++i) {
        const Item& item = items[i];
        const size_t index = static_cast<size_t>(i + page * n);
        if (index < data.size()) {
            SetText(item.title, data[index].title);
            SetText(item.date, data[index].date);
            FitTitle(item, !data[index].date.empty());
            // An entry whose date equals defaultDate is drawn with the inactive sprite, like an
            // unused slot.
            ShowSprite(item.image, data[index].date != defaultDate ? activeSprite : inactiveSprite);
            if (hideItem && item.root != nullptr) item.root->active = true;
        } else if (hideItem) {
            // Past the end of the data a slot is either hidden whole or, without hideItem, filled
            // with the default texts.
            if (item.root != nullptr) item.root->active = false;
        } else {
            SetText(item.title, defaultTitle);
            SetText(item.date, defaultDate);
            ShowSprite(item.image, inactiveSprite);
        }
    }
}

void ListBox::FitTitle(const Item& item, bool dated) {
    if (item.title == nullptr || !item.title->label || item.rowWidth <= 0) return;
    // In a row 480 wide an undated title gets 480 - 32 = 448 and is centred at 0; a dated one gets
    // 300 and is centred at -240 + 16 + 150 = -74, so both start at the same left margin.
    const float width = dated ? DATED_TITLE_WIDTH : item.rowWidth - 2 * TITLE_MARGIN;
    item.title->label->size.x = width;
    item.title->localPosition.x = -item.rowWidth / 2 + TITLE_MARGIN + width / 2;
}

void ListBox::DisplayItem(int itemid) {
    if (itemid < 0 || itemid >= static_cast<int>(data.size())) itemid = 0;
    const int n = Slots();
    // Integer division finds the page: entry 17 with 5 slots is on page 3. An index out of range
    // has become entry 0 by now.
    DisplayPage(n > 0 ? itemid / n : 0);
}

void ListBox::NextPage(int step) {
    const int next = page + step;
    if (next >= 0 && next < GetMaxPages()) DisplayPage(next);
}

bool ListBox::ValidateItem(int itemid) const {
    return itemid >= 0 && itemid + page * Slots() < static_cast<int>(data.size());
}

void ListBox::SelectItem(int itemid) {
    if (ValidateItem(itemid)) OnItemSelected(itemid + page * Slots());
}

void ListBox::DeleteItem(int itemid) {
    if (!ValidateItem(itemid)) return;
    // Set before the event, so the listener can already use GetSelectedName or DeleteSelected. It
    // is a slot, so the page must not change until the deletion is done.
    selectedItem = itemid;
    OnItemDeleted(itemid);
}

void ListBox::DeleteSelected() {
    if (selectedItem >= 0) RemoveOption(selectedItem + page * Slots());
}

void ListBox::RemoveOption(int optionid) {
    if (optionid < 0 || optionid >= static_cast<int>(data.size())) return;
    data.erase(data.begin() + optionid);
    // Removing the only entry of the last page steps back one page: 6 entries in 5 slots on page 1
    // become 5, which fill page 0 alone.
    if (page > 0 && page > GetMaxPages() - 1) --page;
    DisplayPage(page);
}

std::string ListBox::GetSelectedName() const {
    return GetName(selectedItem + page * Slots());
}

std::string ListBox::GetName(int i) const {
    return i >= 0 && i < static_cast<int>(data.size()) ? data[i].title : std::string();
}

}  // namespace stackmate
