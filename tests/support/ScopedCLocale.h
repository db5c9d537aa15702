#pragma once

#include <QByteArray>
#include <clocale>

// The C library's locale for the scope (printf's decimal separator, say), as a program started under
// LC_ALL=<name> has it; the earlier one comes back at the end.
struct ScopedCLocale
{
    explicit ScopedCLocale(const char *name)
        : previous(std::setlocale(LC_ALL, nullptr))
        , active(std::setlocale(LC_ALL, name) != nullptr)
    {
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, previous.constData()); }
    ScopedCLocale(const ScopedCLocale &) = delete;
    ScopedCLocale &operator=(const ScopedCLocale &) = delete;

    const QByteArray previous;
    const bool active;
};
