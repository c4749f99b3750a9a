// `stackmate-cli piece-pictures DIR`: renders every drawing of the piece sets in data/PieceSets
// (each kind with each owner's stylesheet) to PNG files in DIR at the given sizes, named by
// SvgPictureName, for a build that has no SVG renderer of its own (the browser's). A file that
// already holds the same picture is left as it is, so a second run changes nothing.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "platform/data_folder.h"
#include "platform/file_io.h"
#include "platform/native/png_encoding.h"
#include "platform/svg_picture.h"
#include "rules/piece_kind.h"
#include "ui/piece_art.h"

namespace stackmate::cli {

namespace {

namespace fs = std::filesystem;

struct PicturesRun {
    std::string folder;
    std::vector<int> sizes{128, 256};
};

// Renders one drawing at every size; counts the files written. False with the reason printed.
bool RenderDrawing(const std::string& svg, const std::string& css, const fs::path& source,
                   const PicturesRun& run, int& written) {
    for (const int size : run.sizes) {
        platform::Picture picture;
        std::string error, png;
        if (!platform::RenderSvg(svg, css, size, picture, error) ||
            !platform::EncodePng(picture, png, error)) {
            std::cerr << "stackmate-cli piece-pictures: " << source.string() << ": " << error
                      << "\n";
            return false;
        }
        const fs::path file = fs::path(run.folder) / platform::SvgPictureName(svg, css, size);
        if (platform::ReadWholeFile(file) == png) continue;
        if (!platform::WriteFileAtomically(file, png, error)) {
            std::cerr << "stackmate-cli piece-pictures: " << error << "\n";
            return false;
        }
        ++written;
    }
    return true;
}

int RunPiecePictures(const PicturesRun& run) {
    const std::optional<fs::path> root = CommandDataRoot("piece-pictures");
    if (!root) return EXIT_BAD_INPUT;
    std::string error;
    const std::vector<std::string> sets = ReadPieceSetList(*root, error);
    if (!error.empty()) {
        std::cerr << "stackmate-cli piece-pictures: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    int drawings = 0, written = 0;
    for (const std::string& set : sets) {
        const fs::path folder = *root / PIECE_SETS_FOLDER / set;
        std::string css[2];
        for (int owner = 0; owner < 2; ++owner) {
            const fs::path file = folder / ("owner" + std::to_string(owner) + ".css");
            const std::optional<std::string> text = platform::ReadWholeFile(file);
            if (!text) {
                std::cerr << "stackmate-cli piece-pictures: cannot read " << file.string() << "\n";
                return EXIT_BAD_INPUT;
            }
            css[owner] = *text;
        }
        for (int type = 0; type < GetPiecesTypes(); ++type) {
            const fs::path file = folder / (std::string(PieceTypeName(type)) + ".svg");
            const std::optional<std::string> svg = platform::ReadWholeFile(file);
            if (!svg) {
                std::cerr << "stackmate-cli piece-pictures: cannot read " << file.string() << "\n";
                return EXIT_BAD_INPUT;
            }
            for (int owner = 0; owner < 2; ++owner) {
                if (!RenderDrawing(*svg, css[owner], file, run, written)) return EXIT_BAD_INPUT;
                ++drawings;
            }
        }
    }
    std::cout << drawings << " drawings at " << run.sizes.size() << " sizes, " << written
              << " files written to " << run.folder << "\n";
    return 0;
}

}  // namespace

void AddPiecePicturesCommand(CLI::App& app, int& status) {
    auto run = std::make_shared<PicturesRun>();
    CLI::App* command = app.add_subcommand(
        "piece-pictures",
        "Render the piece sets' drawings to PNG files named by their content (for the browser "
        "build)");
    command->add_option("DIR", run->folder, "folder of the pictures (made when missing)")
        ->required();
    command->add_option("--sizes", run->sizes, "picture sizes in pixels (default 128 256)")
        ->check(CLI::Range(1, 8192))
        ->expected(1, 8);
    command->callback([run, &status] { status = RunPiecePictures(*run); });
}

}  // namespace stackmate::cli
