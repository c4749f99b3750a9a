// stackmate in a browser: the game on the page's canvas, served by stackmate-server.
#include <emscripten.h>

#include <random>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/text_resources.h"
#include "platform/web/browser_loop.h"
#include "rules/authored_data.h"
#include "ui/menu_scene.h"

int main() {
    using namespace stackmate;
    // The authored data is in the page's file system before main runs.
    std::string error;
    if (!CheckAuthoredData(platform::TextResources::DefaultRoot(), error)) {
        platform::LogError(error);
        EM_ASM(
            {
                if (Module.onGameEvent) Module.onGameEvent("failed", UTF8ToString($0));
            },
            error.c_str());
        return 1;
    }
    // Every visit draws new sides, formations and computer choices.
    platform::Random::Shared().Seed(std::random_device{}());
    platform::web::RunInBrowser(
        [](platform::Engine& engine) { StartProgram(engine, StartOptions{}); });
    return 0;
}
