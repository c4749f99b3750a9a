/*
 * Reads the list of piece sets and turns a kind's SVG drawing and an owner's stylesheet into a
 * picture. ReadPieceSetList passes over bad lines while ListProblems gathers their faults, so a
 * faulty list still yields its usable folders. PieceSetArt::Open must succeed before Render, since
 * it loads the stylesheets Render applies; the drawing itself is read from disk on each Render,
 * and given letters go in through WithText first.
 */
#include "ui/piece_art.h"

#include <algorithm>
#include <fstream>

#include "platform/file_io.h"
#include "platform/plain_text.h"
#include "platform/svg_picture.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {

namespace fs = std::filesystem;

namespace {

// A path as messages show it.
std::string Shown(const fs::path& path) {
    return platform::EscapeForMessage(path.string(), platform::MESSAGE_PATH_LIMIT);
}

// The faults of the list, the first few named and the others counted, so that a list of a
// thousand bad lines still gives one readable log line.
class ListProblems {
  public:
    static constexpr int NAMED = 5;
    void Add(const std::string& file, int line, const std::string& what) {
        // Faults past the fifth are counted but their text is dropped: seven faults leave five in
        // text_, and Text() adds "; and 2 more".
        if (++count_ > NAMED) return;
        if (!text_.empty()) text_ += "; ";
        text_ += AuthoredError(file, line, what);
    }
    std::string Text() const {
        if (count_ <= NAMED) return text_;
        return text_ + "; and " + std::to_string(count_ - NAMED) + " more";
    }

  private:
    std::string text_;
    int count_ = 0;
};

}  // namespace

std::vector<std::string> ReadPieceSetList(const fs::path& dataRoot, std::string& error) {
    std::vector<std::string> sets;
    const fs::path path = dataRoot / PIECE_SETS_FOLDER / "sets.txt";
    const std::string file = path.string();
    std::error_code status;
    std::ifstream in;
    // With an error_code a failed status check does not throw, so a missing file and a folder of
    // that name both reach the branch below.
    if (fs::is_regular_file(path, status)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot read the list of piece sets " + Shown(path);
        return sets;
    }
    // Read line by line with the length bounded, so that nothing of an oversized list is kept.
    std::vector<int> lineOf;  // where each set was listed
    ListProblems problems;
    std::string line;
    bool tooLong = false;
    // The extra byte leaves room for the carriage return after a 255-byte name, which is stripped
    // before the length is tested.
    for (int number = 1; platform::ReadBoundedLine(in, line, PIECE_SET_LINE_LIMIT + 1, tooLong);
         ++number) {
        if (number == 1 && line.starts_with(platform::BYTE_ORDER_MARK))
            line.erase(0, platform::BYTE_ORDER_MARK.size());
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (tooLong || line.size() > PIECE_SET_LINE_LIMIT) {
            problems.Add(file, number,
                         "the line is longer than " + std::to_string(PIECE_SET_LINE_LIMIT) +
                             " bytes; no folder has such a name");
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        const std::optional<fs::path> safe = platform::SafeRelativePath(line);
        // The cast keeps bytes above 0x7F, as in UTF-8 names, from comparing as negative and
        // passing for control characters.
        const bool control = std::any_of(line.begin(), line.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        // A name with a separator, such as a/b, has a parent path and is refused.
        if (!safe || safe->has_parent_path() || control) {
            problems.Add(file, number, QuoteField(line) + " is not a folder name");
            continue;
        }
        const auto seen = std::find(sets.begin(), sets.end(), line);
        if (seen != sets.end()) {
            problems.Add(file, number,
                         QuoteField(line) + " is listed twice (first on line " +
                             std::to_string(lineOf[seen - sets.begin()]) + ")");
            continue;
        }
        // Tested after the skips above, so comments, blank lines and repeats after the 32nd set do
        // not end the reading; a new valid name does.
        if (static_cast<int>(sets.size()) == PIECE_SET_LIST_LIMIT) {
            problems.Add(file, number,
                         "more than " + std::to_string(PIECE_SET_LIST_LIMIT) +
                             " sets; this one and the rest are left out");
            break;
        }
        sets.push_back(line);
        lineOf.push_back(number);
    }
    // A non-empty error can come with a usable list, so it does not mean that the reading failed.
    error = problems.Text();
    return sets;
}

// On false, folder_ and perhaps the first stylesheet have already changed, so the object is not
// ready for Render.
bool PieceSetArt::Open(const fs::path& folder, std::string& error) {
    folder_ = folder;
    for (int owner = 0; owner < 2; ++owner) {
        const fs::path file = folder / ("owner" + std::to_string(owner) + ".css");
        const std::optional<std::string> css = platform::ReadWholeFile(file);
        if (!css) {
            error = "cannot read " + Shown(file);
            return false;
        }
        stylesheets_[owner] = *css;
    }
    return true;
}

// Replaces everything from the end of the opening tag to the next closing tag, nested elements
// included.
std::string WithText(const std::string& svg, const std::string& text) {
    const size_t element = svg.find("<text");
    if (element == std::string::npos) return svg;
    const size_t open = svg.find('>', element);
    const size_t close = svg.find("</text>", element);
    if (open == std::string::npos || close == std::string::npos || close < open) return svg;
    std::string escaped;
    for (const char c : text) {
        // The text lands between tags, not inside an attribute, so quotes need no escape.
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return svg.substr(0, open + 1) + escaped + svg.substr(close);
}

bool PieceSetArt::Render(int type, int owner, int size, platform::Picture& out, std::string& error,
                         const std::string& letters) const {
    const fs::path file = folder_ / (std::string(PieceTypeName(type)) + ".svg");
    const std::optional<std::string> svg = platform::ReadWholeFile(file);
    if (!svg) {
        error = "cannot read " + Shown(file);
        return false;
    }
    const std::string drawing = letters.empty() ? *svg : WithText(*svg, letters);
    if (!platform::RenderSvg(drawing, stylesheets_[owner & 1], size, out, error)) {
        error = Shown(file) + ": " + error;
        return false;
    }
    return true;
}

}  // namespace stackmate
