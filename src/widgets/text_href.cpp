/*
 * Maps a click on a label to an address. The pointer handler converts the click to the label's
 * frame, then Click lays the text out again, finds the link under the point and uses its name as
 * an index into the address list.
 */
#include "widgets/text_href.h"

#include <cctype>
#include <charconv>

#include "platform/engine.h"
#include "platform/rich_text.h"
#include "settings/language.h"

namespace stackmate {
namespace {

// Without the window's fonts: an average advance of 0.5 em.
class AverageMeasurer : public platform::TextMeasurer {
  public:
    float Width(std::string_view text, const platform::TextStyle& style) const override {
        return 0.5f * style.size * static_cast<float>(platform::DecodeUtf8(text).size());
    }
};

}  // namespace

TextHref& TextHref::Make(platform::Node* labelNode) {
    TextHref& h = labelNode->Attach<TextHref>();
    h.label = labelNode;
    labelNode->pointer.emplace();
    // The size is copied once here, so a later change to the label's box does not resize the
    // pointer area.
    labelNode->pointer->size = labelNode->label ? labelNode->label->size : platform::Vec2{1, 1};
    labelNode->pointer->onEvent = [&h](const platform::PointerEvent& e) {
        if (e.kind != platform::PointerEventKind::Click) return;
        const platform::Vec3 local = h.label->WorldToLocal(e.world);
        h.Click({local.x, local.y});
    };
    return h;
}

// The layout is rebuilt from the label's current text, size and style on each call, so nothing has
// to be refreshed when these change. In a 200 by 40 box, local (-100, 20) becomes layout point (0,
// 0).
std::string TextHref::Click(platform::Vec2 local) {
    if (label == nullptr || !label->label) return "";
    const platform::Label& l = *label->label;
    platform::TextStyle base;
    base.size = l.fontSize;
    base.color = l.color;
    const platform::RichText rich = platform::ParseRichText(l.text, base, l.align);
    AverageMeasurer fallback;
    const platform::TextMeasurer& measurer =
        platform::Engine::HasCurrent() && platform::Engine::Get().textMeasurer
            ? *platform::Engine::Get().textMeasurer
            : static_cast<const platform::TextMeasurer&>(fallback);
    const platform::TextLayout layout = platform::LayOutRichText(rich, l.size, measurer);
    // Layout points run from the box's top-left with y down.
    const int link = platform::FindLink(layout, {local.x + l.size.x / 2, l.size.y / 2 - local.y});
    if (link < 0 || link >= static_cast<int>(rich.links.size())) return "";
    // <link=k>: k names the entry of `links`.
    int k = -1;
    // Read as std::stoi reads it (leading blanks skipped, what follows the digits ignored),
    // without the exception the browser build cannot catch.
    std::string_view name = rich.links[link];
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
        name.remove_prefix(1);
    // "2x" gives 2; a name without leading digits or too large for an int ends here, while "-1"
    // parses and is stopped by the range check below.
    if (std::from_chars(name.data(), name.data() + name.size(), k).ec != std::errc()) return "";
    if (k < 0 || k >= static_cast<int>(links.size())) return "";
    // A copy, so the language suffix does not pile up in links over repeated clicks.
    std::string address = links[k];
    if (useLanguages && Language::instance != nullptr) {
        const int lang = Language::instance->GetLanguage();
        if (lang >= 0 && lang < static_cast<int>(languageVar.size())) address += languageVar[lang];
    }
    // A set callback replaces the device's opener; with neither, the address is still returned.
    if (open)
        open(address);
    else if (platform::Engine::HasCurrent() && platform::Engine::Get().device)
        platform::Engine::Get().device->OpenUrl(address);
    return address;
}

}  // namespace stackmate
