#pragma once

#include "CommandLine.h"

#include <string>

// The local socket on which the running program takes commands from later starts, seen from a later
// start: plain POSIX, so that it hands its command over without building any Qt object (the launcher
// has none at all).
namespace InstanceSocket {

// The socket's line for a command ("Show", "Toggle", "Hide").
const char *commandName(InstanceCommand command);
// One program per display: the lock and socket carry the display's name ("-:0"; empty without a display).
// An X display's screen number is left out: desktops start shortcut commands with DISPLAY=:0.0 for a
// session on :0.
std::string displaySuffix();
// A folder that is the user's own and closed to everyone else.
bool isPrivateFolder(const std::string &path);
// Sends the command and waits up to `answerWait` ms for the running program's answer; only that counts:
// one that is ending may take the connection and never read it.
bool sendCommand(const std::string &socketPath, InstanceCommand command, int answerWait);

} // namespace InstanceSocket
