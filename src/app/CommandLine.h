#pragma once

#include <optional>
#include <string>

// What a start asks of the running program.
enum class InstanceCommand { show, toggle, hide };

// The program's command line, read before anything else is built: --help and --version need no display,
// and a later start hands its command over without any Qt object. Plain C++, for the launcher too.
struct CommandLine
{
    enum class Action { run, help, version, error };

    Action action = Action::run;
    InstanceCommand command = InstanceCommand::show;
    std::string error; // with Action::error

    static CommandLine parse(int argc, const char *const argv[]);
    static std::string help();
    static std::string version();
    // Prints what --help, --version or a wrong option ask for: the exit code then, nothing for a run.
    std::optional<int> answer() const;
};
