// `horalune`, the command that users, desktop entries and shortcuts run. It answers --help and --version,
// and hands --toggle, --show and --hide to a running program, without loading Qt: a desktop shortcut's
// toggle is a process start, and this one starts in a few milliseconds where the program's own libraries
// take tens. Only when no program runs does it become the program (exec, same process).

#include "app/CommandLine.h"
#include "app/InstanceSocket.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// How long a program that is there (its queue full, or starting with its lock held) is waited for;
// the running program answers at once.
constexpr int answerWait = 3000;

std::string ownPath()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 && size_t(length) < sizeof path ? std::string(path, size_t(length)) : std::string();
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine line = CommandLine::parse(argc, argv);
    if (const std::optional<int> exitCode = line.answer())
        return *exitCode;
    // The program's socket in the runtime folder, where it has one (elsewhere the program finds its own).
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && InstanceSocket::isPrivateFolder(runtime)) {
        const std::string base = std::string(runtime) + "/horalune" + InstanceSocket::displaySuffix();
        switch (InstanceSocket::handOver(base + ".socket", base + ".lock", line.command, answerWait)) {
        case InstanceSocket::HandOver::carriedOut:
            return 0;
        case InstanceSocket::HandOver::noAnswer:
            // A program is there: a second one would only find it again.
            std::fprintf(stderr, "horalune: the running Horalune did not take the command in time\n");
            return 1;
        case InstanceSocket::HandOver::nobodyRunning:
            break;
        }
    }

    const std::string self = ownPath();
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    // Installed: in the libexec folder; built: beside the launcher, in the build tree's libexec folder.
    for (const char *relative : { HORALUNE_PROGRAM_FROM_LAUNCHER, "libexec/horalune/horalune" }) {
        const std::string program = folder + relative;
        if (self.empty() || ::access(program.c_str(), X_OK) != 0)
            continue;
        ::setenv("HORALUNE_LAUNCHER", self.c_str(), 1);
        ::execv(program.c_str(), argv);
        std::fprintf(stderr, "horalune: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        return 1;
    }
    std::fprintf(stderr, "horalune: the program is not installed beside %s\n", self.c_str());
    return 1;
}
