// A language file as the game shows it: the message table, each message filled in by the
// composite formatter (as the HUD fills placeholders) and drawn as rich text in a label box.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "platform/rich_text.h"
#include "settings/format.h"
#include "settings/language.h"

namespace stackmate {
namespace {

// Every byte advances half the size (bold a bit more), as a font of fixed advances would.
class FixedMeasurer : public platform::TextMeasurer {
  public:
    float Width(std::string_view text, const platform::TextStyle& style) const override {
        return static_cast<float>(text.size()) * style.size *
               ((style.flags & platform::BOLD) ? 0.6f : 0.5f);
    }
};

// The laid-out label stays a finite picture whose links and sprites come from its markup.
void CheckLayout(const platform::RichText& text, const platform::TextLayout& layout) {
    FUZZ_CHECK(std::isfinite(layout.left) && std::isfinite(layout.right) &&
                   std::isfinite(layout.top) && std::isfinite(layout.bottom),
               "a layout of infinite extent");
    for (const platform::RichItem& item : text.items) {
        FUZZ_CHECK(item.text.find('\n') == std::string::npos, "a line break inside a text item");
        FUZZ_CHECK(item.style.link < static_cast<int>(text.links.size()), "a link out of range");
    }
    for (const platform::LinkBox& box : layout.links)
        FUZZ_CHECK(box.link >= 0 && box.link < static_cast<int>(text.links.size()),
                   "a link box of no link");
    for (const platform::GlyphRun& run : layout.runs)
        FUZZ_CHECK(std::isfinite(run.x) && std::isfinite(run.baseline) && std::isfinite(run.width),
                   "a run at no place");
}

}  // namespace
}  // namespace stackmate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    Language language;
    language.messages = Language::SplitMessages(fuzz::Text(data, size));
    language.language = 0;
    FUZZ_CHECK(!language.messages.empty(), "a language of no message");
    FUZZ_CHECK(language.GetMessage(-1) == "Message Error!", "a message before the first");
    FUZZ_CHECK(language.GetMessage(static_cast<int>(language.messages.size())) == "Message Error!",
               "a message after the last");

    const FixedMeasurer measurer;
    platform::TextStyle base;
    base.size = 24;
    // A label box of the HUD's info line; the messages of a long file are sampled so that a run
    // stays short.
    const size_t count = language.messages.size();
    const size_t step = count > 16 ? count / 16 : 1;
    for (size_t i = 0; i < count; i += step) {
        const std::string message = language.GetMessage(static_cast<int>(i));
        FUZZ_CHECK(message.find('\r') == std::string::npos, "a carriage return left in a message");
        const std::string filled =
            Format(message, {FormatArg(12LL), FormatArg(-3.5), FormatArg(std::string("Cpu"))});
        const platform::RichText text =
            platform::ParseRichText(filled, base, platform::TextAlign::Center);
        const platform::TextLayout layout = platform::LayOutRichText(text, {400, 120}, measurer);
        CheckLayout(text, layout);
        platform::FindLink(layout, {10, 10});
    }
    return 0;
}
