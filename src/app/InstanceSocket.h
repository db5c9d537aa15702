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
// What became of a command sent to the socket.
enum class Delivery {
    answered, // the running program carried it out
    busy, // a program listens but has more connections waiting than it takes (EAGAIN): it is there
    refused, // the socket is there but nobody listens: a program starting, or one that ended
    absent, // no socket
    unanswered, // taken but not answered in time: a program ending may take it and never read it
};
// Sends the command and waits up to `answerWait` ms for the running program's answer; only that counts.
Delivery deliver(const std::string &socketPath, InstanceCommand command, int answerWait);
inline bool sendCommand(const std::string &socketPath, InstanceCommand command, int answerWait)
{
    return deliver(socketPath, command, answerWait) == Delivery::answered;
}

// Whether a running program holds the lock at this path (it keeps an exclusive flock on the file).
bool isLockHeld(const std::string &lockPath);

enum class HandOver {
    carriedOut,
    nobodyRunning, // no program holds the lock: the command needs a program started
    noAnswer, // a program holds the lock but did not take the command within the wait
};
// Hands the command to the running program, trying again for up to `wait` ms while one is there but
// busy or not yet listening (its lock held); at once `nobodyRunning` when nobody holds the lock.
HandOver handOver(const std::string &socketPath, const std::string &lockPath, InstanceCommand command, int wait);

} // namespace InstanceSocket
