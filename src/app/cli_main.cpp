// stackmate-cli: the headless tool.
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"stackmate-cli: the headless Stackmate tool"};
    app.set_version_flag("--version", std::string("stackmate-cli ") + STACKMATE_VERSION);
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
    }
    return 0;
}
