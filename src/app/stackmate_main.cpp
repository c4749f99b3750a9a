// stackmate: the game.
#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Stackmate"};
    app.set_version_flag("--version", std::string("stackmate ") + STACKMATE_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
