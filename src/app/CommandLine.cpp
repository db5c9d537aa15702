/*
 * Turns the command line into an action and a command for the running program, and produces the
 * text of the actions that end at once. parse() fills the value; answer() then prints what it asks
 * for and gives the exit code, or nothing when the start should go on.
 */
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace {

struct Option
{
    std::string_view shortName; // empty: none
    std::string_view name;
    std::string_view description;
};

// Feeds help() alone: parse() compares the names itself, so a new option has to be added in both
// places.
constexpr std::array options {
    Option { "h", "help", "Displays help on commandline options." },
    Option { "v", "version", "Displays version information." },
    // A desktop's own keyboard shortcut runs these where no global hotkey service exists.
    Option { "", "toggle", "Open or close the panel." },
    Option { "", "show", "Open the panel." },
    Option { "", "hide", "Close the panel." },
};

} // namespace

// The first unknown option ends the parse and drops the flags already seen, so "--help --foo" is
// an error.
CommandLine CommandLine::parse(int argc, const char *const argv[])
{
    bool help = false;
    bool version = false;
    bool toggle = false;
    bool hide = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Words that are no option (a file a launcher passes, say) are left alone.
        if (argument.size() < 2 || argument.front() != '-')
            continue;
        // One dash or two are stripped alike, so "-toggle" and "--h" are accepted as well.
        const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        if (name == "h" || name == "help")
            help = true;
        else if (name == "v" || name == "version")
            version = true;
        else if (name == "toggle")
            toggle = true;
        else if (name == "hide")
            hide = true;
        else if (name != "show")
            return { Action::error, InstanceCommand::show, "Unknown option '" + std::string(name) + "'." };
    }
    // Order on the command line does not matter: help wins over version, and toggle over hide, so
    // "--hide --toggle" toggles.
    return { help ? Action::help : version ? Action::version : Action::run,
        toggle ? InstanceCommand::toggle : hide ? InstanceCommand::hide : InstanceCommand::show, {} };
}

std::string CommandLine::help()
{
    std::string text = "Usage: horalune [options]\nA world clock in the tray.\n\nOptions:\n";
    for (const Option &option : options) {
        std::string names;
        if (!option.shortName.empty())
            names.append("-").append(option.shortName).append(", ");
        names.append("--").append(option.name);
        // Lines up the descriptions: "-h, --help" has 10 characters and gains 5 spaces. The
        // maximum keeps a longer name from being cut.
        names.resize(std::max<size_t>(names.size(), 15), ' ');
        text.append("  ").append(names).append(" ").append(option.description).append("\n");
    }
    return text;
}

std::optional<int> CommandLine::answer() const
{
    switch (action) {
    case Action::help:
        std::fputs(help().c_str(), stdout);
        return 0;
    case Action::version:
        std::fputs(version().c_str(), stdout);
        return 0;
    case Action::error:
        std::fprintf(stderr, "horalune: %s\n", error.c_str());
        return 1;
    case Action::run:
        break;
    }
    return std::nullopt;
}

std::string CommandLine::version()
{
    return "Horalune " HORALUNE_VERSION "\n";
}
