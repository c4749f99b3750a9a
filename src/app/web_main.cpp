// stackmate in a browser: the game on the page's canvas, served by stackmate-server.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/text_resources.h"
#include "platform/web/browser_loop.h"
#include "rules/authored_data.h"
#include "ui/menu_scene.h"
#include "ui/page_probe.h"

// The page's tests ask the game where to press (ProbeGame); the answer is the caller's to free.
extern "C" EMSCRIPTEN_KEEPALIVE char* stackmate_probe(const char* query) {
    const std::string answer = stackmate::ProbeGame(query != nullptr ? query : "");
    char* out = static_cast<char*>(std::malloc(answer.size() + 1));
    if (out != nullptr) std::memcpy(out, answer.c_str(), answer.size() + 1);
    return out;
}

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
