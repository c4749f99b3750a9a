#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pictures.h"

namespace stackmate {

// The piece sets drawn as SVG in data/PieceSets: sets.txt names their folders, one a line, in
// the order the sets are offered (the stored choice counts from 1); each folder holds one file
// per kind named as the kind (KING.svg ... PROMOTED_PAWN.svg) and owner0.css / owner1.css with
// the owners' colours for the classes the drawings use.
inline constexpr const char* PIECE_SETS_FOLDER = "PieceSets";

// The most sets the list offers, and the longest line it reads (a folder name's limit).
inline constexpr int PIECE_SET_LIST_LIMIT = 32;
inline constexpr size_t PIECE_SET_LINE_LIMIT = 255;

// The set folders listed in `dataRoot`/PieceSets/sets.txt; a byte-order mark before the first
// line, blank lines and lines starting with '#' are skipped. Left out, each named in `error` as
// "FILE:LINE: what" (the first five joined by "; ", the others counted): a name that is not a plain
// folder name, a set listed twice, a line longer than PIECE_SET_LINE_LIMIT, and every set after the
// first PIECE_SET_LIST_LIMIT (the list is not read further). A missing list is named too.
std::vector<std::string> ReadPieceSetList(const std::filesystem::path& dataRoot,
                                          std::string& error);

// A drawing with the text of its first text element replaced by `text` (escaped for XML);
// the drawing as it stands when it has none.
std::string WithText(const std::string& svg, const std::string& text);

// One set's drawings: the owners' stylesheets read once.
class PieceSetArt {
  public:
    // False with `error` when a stylesheet cannot be read.
    bool Open(const std::filesystem::path& folder, std::string& error);
    // Kind `type` of `owner` at `size` pixels; false with `error` naming the file. With
    // `letters`, the drawing's text (the kind's letters) reads those instead.
    bool Render(int type, int owner, int size, platform::Picture& out, std::string& error,
                const std::string& letters = {}) const;

  private:
    std::filesystem::path folder_;
    std::string stylesheets_[2];
};

}  // namespace stackmate
