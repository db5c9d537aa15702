#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

// What a call writes to a standard stream (STDOUT_FILENO or STDERR_FILENO).
template <typename Call> QByteArray outputOf(int stream, Call call)
{
    QTemporaryFile capture;
    if (!capture.open())
        return "cannot capture";
    std::fflush(nullptr);
    const int saved = dup(stream);
    dup2(capture.handle(), stream);
    call();
    std::fflush(nullptr);
    dup2(saved, stream);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}
