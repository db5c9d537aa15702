#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

// A call from the program's own thread to a service of the desktop that the program asks again and
// again (KDE's shortcuts, xfconfd, the top-bar button). They answer at once; one that lets a call go
// unanswered for `wait` ms is taken as absent for as long as the same process holds its name: later
// calls fail at once instead of each holding the program up, and `silentNote` goes to the system log,
// once. When another process takes the name (the service restarted), it is asked again.
QDBusMessage callDesktopService(const QDBusConnection &bus, const QDBusMessage &call, int wait, const QString &silentNote);
