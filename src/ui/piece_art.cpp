/*
 * Reads the list of piece sets and turns one set's SVG files into pictures. PieceSetArt has to be
 * opened first: Open keeps the folder and both stylesheets in memory, and Render then reads one
 * drawing per call and colours it with the owner's stylesheet. Failures come back as text in
 * `error`, which is left alone on success.
 */
#include "ui/piece_art.h"

#include <sstream>

#include "platform/file_io.h"
#include "platform/svg_picture.h"
#include "rules/piece_kind.h"

namespace stackmate {

namespace fs = std::filesystem;

std::vector<std::string> ReadPieceSetList(const fs::path& dataRoot, std::string& error) {
    std::vector<std::string> sets;
    const fs::path file = dataRoot / PIECE_SETS_FOLDER / "sets.txt";
    const std::optional<std::string> text = platform::ReadWholeFile(file);
    if (!text) {
        error = "cannot read the list of piece sets " + file.string();
        return sets;
    }
    std::istringstream lines(*text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::optional<fs::path> safe = platform::SafeRelativePath(line);
        // "Wood/Old" is refused here because it has the parent path "Wood". Reading goes on after
        // a bad name, so the good ones are still returned and `error` keeps the last bad one.
        if (!safe || safe->has_parent_path()) {
            error = file.string() + " line " + std::to_string(number) + ": \"" + line +
                    "\" is not a folder name";
            continue;
        }
        sets.push_back(line);
    }
    return sets;
}

bool PieceSetArt::Open(const fs::path& folder, std::string& error) {
    folder_ = folder;
    for (int owner = 0; owner < 2; ++owner) {
        const fs::path file = folder / ("owner" + std::to_string(owner) + ".css");
        const std::optional<std::string> css = platform::ReadWholeFile(file);
        if (!css) {
            error = "cannot read " + file.string();
            return false;
        }
        stylesheets_[owner] = *css;
    }
    return true;
}

bool PieceSetArt::Render(int type, int owner, int size, platform::Picture& out,
                         std::string& error) const {
    const fs::path file = folder_ / (std::string(PieceTypeName(type)) + ".svg");
    const std::optional<std::string> svg = platform::ReadWholeFile(file);
    if (!svg) {
        error = "cannot read " + file.string();
        return false;
    }
    // The mask keeps the index at 0 or 1, the two stylesheets there are.
    if (!platform::RenderSvg(*svg, stylesheets_[owner & 1], size, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace stackmate
