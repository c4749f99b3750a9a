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

// The set folders listed in `dataRoot`/PieceSets/sets.txt; blank lines and lines starting with
// '#' are skipped. A name that is not a plain folder name is left out and named in `error`,
// as is a missing list.
std::vector<std::string> ReadPieceSetList(const std::filesystem::path& dataRoot,
                                          std::string& error);

// One set's drawings: the owners' stylesheets read once.
class PieceSetArt {
  public:
    // False with `error` when a stylesheet cannot be read.
    bool Open(const std::filesystem::path& folder, std::string& error);
    // Kind `type` of `owner` at `size` pixels; false with `error` naming the file.
    bool Render(int type, int owner, int size, platform::Picture& out, std::string& error) const;

  private:
    std::filesystem::path folder_;
    std::string stylesheets_[2];
};

}  // namespace stackmate
