#pragma once

#include <QDBusConnection>
#include <QString>

// GNOME Shell's own extension service (org.gnome.Shell.Extensions), as GNOME's Extensions application
// uses it.
namespace GnomeShellExtensions {

enum class State {
    unknown, // no shell answers, or the extension is in error or out of date
    notInstalled,
    enabled,
    disabled,
};

// The extension's state in the running shell.
State state(const QDBusConnection &bus, const QString &uuid);
// Asks the shell to turn the extension on; whether it took the request.
bool enable(const QDBusConnection &bus, const QString &uuid);

} // namespace GnomeShellExtensions
