#include "platform/sdl/desktop/game_loop.h"

#include "platform/sdl/sdl_engine.h"

namespace stackmate::platform::sdl {

int RunGame(const LaunchOptions& options, const std::function<void(Engine&)>& setup,
            std::ostream& errors) {
    SdlEngineOptions engineOptions;
    engineOptions.offscreen = !options.screenshot.empty();
    engineOptions.width = options.width;
    engineOptions.height = options.height;
    engineOptions.rememberWindow = options.rememberWindow;
    if (!options.preferenceFile.empty()) engineOptions.preferenceFile = options.preferenceFile;
    if (!options.dataRoot.empty()) engineOptions.dataRoot = options.dataRoot;

    std::string error;
    std::unique_ptr<SdlEngine> engine = SdlEngine::Create(engineOptions, error);
    if (!engine) {
        errors << "stackmate: " << error << "\n";
        return 1;
    }
    setup(*engine);
    if (!engineOptions.offscreen) {
        engine->Run();
        // What the last scene stored without saving (an option changed in a game) is kept.
        if (engine->preferences) engine->preferences->Flush();
        // The player quit although the game could not be saved (the cause is in the log).
        return engine->application.EndsWithFailure() ? 1 : 0;
    }
    for (int i = 0; i < options.frames; ++i)
        engine->RunFrame(1.0 / 60);
    // A picture that cannot be written (a full disk) is a failure of the run, as a failed
    // write of standard output is (status 1); a refused argument is status 2.
    if (!engine->SaveScreenshot(options.screenshot, error)) {
        errors << "stackmate: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace stackmate::platform::sdl
