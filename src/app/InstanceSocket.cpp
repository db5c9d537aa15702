/*
 * Carries a later start's command to the running program over a Unix stream socket and finds out
 * whether it was carried out. handOver drives the exchange: each deliver call makes one attempt on
 * a fresh connection, and isLockHeld then decides whether a failed attempt is worth repeating.
 * Nothing is kept between calls; the outcome of an attempt travels only in its return value.
 */
#include "InstanceSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace InstanceSocket {

const char *commandName(InstanceCommand command)
{
    switch (command) {
    case InstanceCommand::show:
        return "Show";
    case InstanceCommand::toggle:
        return "Toggle";
    case InstanceCommand::hide:
        return "Hide";
    }
    return "";
}

std::string displaySuffix()
{
    const char *x11 = std::getenv("DISPLAY");
    std::string display = x11 ? x11 : "";
    // ":0.0" → ":0"
    if (const size_t colon = display.rfind(':'); colon != std::string::npos) {
        // The search starts at the last colon, so dots in a host name stay: "localhost:10.0" is
        // cut to "localhost:10".
        const size_t dot = display.find('.', colon);
        const auto digits = [&](size_t from, size_t to) {
            return to > from && display.find_first_not_of("0123456789", from) >= to;
        };
        if (dot != std::string::npos && digits(colon + 1, dot) && digits(dot + 1, display.size()))
            display.resize(dot);
    }
    if (display.empty()) {
        const char *wayland = std::getenv("WAYLAND_DISPLAY");
        display = wayland ? wayland : "";
    }
    // A slash or colon must not reach the file name: ":0" ends up as "-_0".
    for (char &character : display) {
        const bool plain = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
            || (character >= '0' && character <= '9') || character == '.' || character == '_' || character == '-';
        if (!plain)
            character = '_';
    }
    return display.empty() ? std::string() : '-' + display;
}

bool isPrivateFolder(const std::string &path)
{
    // lstat does not follow a symbolic link, so a link to a private folder is refused. Mode 0700
    // passes, 0750 does not.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

Delivery deliver(const std::string &socketPath, InstanceCommand command, int answerWait)
{
    sockaddr_un address {};
    // A path that fills sun_path exactly is refused too, since the zeroed address must keep one
    // byte as the terminator.
    if (socketPath.size() >= sizeof address.sun_path)
        return Delivery::absent;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    // Non-blocking, so that connect reports a full queue as EAGAIN at once instead of waiting in
    // it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Delivery::unanswered;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        switch (errno) {
        case EAGAIN:
            return Delivery::busy;
        case ECONNREFUSED:
            return Delivery::refused;
        case ENOENT:
        case ENOTDIR:
            return Delivery::absent;
        default:
            return Delivery::unanswered;
        }
    }
    const std::string line = std::string(commandName(command)) + '\n';
    // MSG_NOSIGNAL turns a connection the other side has closed into an error here; without it
    // SIGPIPE would end the process.
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size()))
        return Delivery::unanswered;
    std::string answer;
    // Fixed before the loop, so an answer that arrives in pieces cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerWait);
    // Nine or more bytes without a newline end the reading, and the check below then fails.
    while (answer.find('\n') == std::string::npos && answer.size() <= 8) {
        const auto remaining
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd readable { fd, POLLIN, 0 };
        if (remaining <= 0 || ::poll(&readable, 1, int(remaining)) <= 0)
            return Delivery::unanswered;
        char buffer[16];
        const ssize_t received = ::read(fd, buffer, sizeof buffer);
        // Zero means the other side closed the connection before a full answer came.
        if (received <= 0)
            return Delivery::unanswered;
        answer.append(buffer, size_t(received));
    }
    return answer.starts_with("OK\n") ? Delivery::answered : Delivery::unanswered;
}

bool isLockHeld(const std::string &lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A shared request is refused only by an exclusive holder, so several starts can probe at once
    // without taking each other for the running program. A lock gained here goes with the close.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

HandOver handOver(const std::string &socketPath, const std::string &lockPath, InstanceCommand command, int wait)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(wait);
    for (;;) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // At least 1 ms, so even a wait of 0 makes one real attempt.
        const Delivery delivery = deliver(socketPath, command, int(std::max<long long>(remaining, 1)));
        if (delivery == Delivery::answered)
            return HandOver::carriedOut;
        // A full queue means a program listens; otherwise only its lock says whether one is there.
        if (delivery != Delivery::busy && !isLockHeld(lockPath))
            return HandOver::nobodyRunning;
        if (Clock::now() >= deadline)
            return HandOver::noAnswer;
        ::usleep(5000);
    }
}

} // namespace InstanceSocket
