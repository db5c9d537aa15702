#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The settings file: $XDG_CONFIG_HOME/Horalune/Horalune.conf, where QSettings keeps it.
QString settingsFilePath();

// A settings file that is not UTF-8 text (re-encoded as UTF-16, say) would be read as empty and then
// written over: it is moved aside to "<file>.unreadable-<time>" first, and the program starts afresh.
// Only a regular file is ever opened (never a FIFO or a device). Returns where the file went.
std::optional<QString> keepUnreadableSettingsAside(const QString &path, const QDateTime &now);
