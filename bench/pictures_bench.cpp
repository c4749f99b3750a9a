// What the game's pictures cost to make: every piece set rendered from its SVG drawings, the
// board looks and the markers, as the first scene of a run registers them.
#include <benchmark/benchmark.h>

#include "platform/pictures.h"
#include "platform/svg_picture.h"
#include "platform/text_resources.h"
#include "ui/piece_art.h"
#include "ui/piece_pictures.h"

namespace {

void BM_RegisterGamePictures(benchmark::State& state) {
    for (auto _ : state) {
        stackmate::platform::Pictures pictures;
        stackmate::RegisterGamePictures(pictures);
        benchmark::DoNotOptimize(pictures.Count());
    }
}
BENCHMARK(BM_RegisterGamePictures)->Unit(benchmark::kMillisecond);

// One piece drawing at the size given (pixels).
void BM_RenderOnePiece(benchmark::State& state) {
    stackmate::PieceSetArt art;
    std::string error;
    const auto root = stackmate::platform::TextResources::DefaultRoot();
    if (!art.Open(root / stackmate::PIECE_SETS_FOLDER / "classic", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        stackmate::platform::Picture picture;
        if (!art.Render(12, 0, static_cast<int>(state.range(0)), picture, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}
BENCHMARK(BM_RenderOnePiece)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// Rendering the shown piece set, board look and the markers again for a window whose squares are
// this many pixels (a 1920x1080 wide window shows squares of 117 pixels, a 4K one of 234), as a
// resize does.
void BM_RenderForSquares(benchmark::State& state) {
    stackmate::platform::Pictures pictures;
    stackmate::RegisterGamePictures(pictures);
    const int square = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Back to the first rendering (not timed), then to the asked size.
        state.PauseTiming();
        stackmate::RegisterGamePictures(pictures);
        state.ResumeTiming();
        benchmark::DoNotOptimize(stackmate::RenderPicturesForSquares(square, 1, 0, 9, pictures));
    }
}
BENCHMARK(BM_RenderForSquares)->Arg(117)->Arg(234)->Unit(benchmark::kMillisecond);

}  // namespace
