/*
 * Keeps one language's messages in memory and writes them into labels that are named by message
 * number. Create ties the shared object to the scene loader, so each loaded scene runs Init, which
 * walks the current scene and the persistent root. LoadLanguage only replaces the table; labels
 * already on screen change at the next Init.
 */
#include "settings/language.h"

#include <charconv>
#include <optional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/plain_text.h"
#include "platform/shared_instance.h"

namespace stackmate {
namespace {

constexpr const char* MESSAGE_ERROR = "Message Error!";

std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

Language* Language::instance = nullptr;

// One message per line. A line feed ends a line, so the one that ends the file does not start
// another (empty) message; empty lines inside the file are kept.
std::vector<std::string> Language::SplitMessages(std::string_view text) {
    text = platform::SkipByteOrderMark(text);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // Text after the last line feed is a message of its own, and an empty text still gives
            // one empty message. "a\nb" and "a\nb\n" both give two.
            if (start < text.size() || lines.empty()) lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

Language::Language() {
    ClaimInstance(this);
}

Language::~Language() {
    // The listener captures a reference to this object, so it must be gone before the object is.
    // `scenes_` is set only by Create; an object made otherwise has nothing to remove.
    if (scenes_) scenes_->RemoveListeners(this);
    ReleaseInstance(this);
}

Language& Language::Create() {
    // Returning early also keeps a second call from adding the listener again.
    if (instance) return *instance;
    Language& shared = CreateSharedInstance<Language>("Language");
    // Every newly loaded scene gets its labels in the loaded language.
    shared.scenes_ = &platform::Engine::Get().scenes;
    shared.scenes_->AddLoadedListener(&shared, [&shared](platform::Scene&) { shared.Init(); });
    return shared;
}

void Language::LoadLanguage(int l) {
    if (l < 0 || l >= LANGUAGES) {
        platform::LogError("Language error for " + std::to_string(l));
        l = DEFAULT_LANGUAGE;
    }
    // Tested after the fallback, so a bad index while the default language is loaded reads
    // nothing.
    if (l == language) return;
    const std::string resource = "Languages/" + std::string(language_prefix[l]);
    std::optional<std::string> text = platform::Engine::Get().text->Load(resource);
    // The table and the index are changed only once the text is there, so a failed load leaves the
    // two matching.
    if (!text) {
        platform::LogWarning("language file " + resource + " not found; keeping the current one");
        return;
    }
    messages = SplitMessages(*text);
    language = l;
}

std::string Language::GetMessage(int msgid) const {
    if (!IsLoaded() || msgid < 0 || msgid >= static_cast<int>(messages.size()))
        return MESSAGE_ERROR;
    const std::string& raw = messages[msgid];
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\r') continue;
        // A backslash before any other character, or at the end of the line, is copied as it
        // stands. There is no escape for the backslash itself: two of them before an 'n' give one
        // backslash and a line feed.
        if (c == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == 't')) {
            out += raw[i + 1] == 'n' ? '\n' : '\t';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

std::string Language::Message(int msgid) {
    return instance ? instance->GetMessage(msgid) : MESSAGE_ERROR;
}

std::string Language::GetName(std::string_view name) {
    return std::string(name.substr(0, name.find('_')));
}

void Language::Init() {
    if (!IsLoaded()) return;
    platform::SceneLoader& scenes = platform::Engine::Get().scenes;
    if (platform::Scene* scene = scenes.Current()) Init(scene->root);
    Init(scenes.PersistentRoot());
}

// The number comes from the node's name, not from its current text, so this can run again after a
// change of language. "74_title" gets message 74 and "title_74" is left alone; a number outside
// the table shows the error text.
void Language::Init(platform::Node& root) {
    if (!IsLoaded()) return;
    root.Visit([this](platform::Node& node) {
        if (!node.label) return;
        if (std::optional<int> id = ParseInteger(GetName(node.Name())))
            node.label->text = GetMessage(*id);
    });
}

}  // namespace stackmate
