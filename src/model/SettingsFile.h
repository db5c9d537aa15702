#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The settings file: $XDG_CONFIG_HOME/Horalune/Horalune.conf, where Qt keeps an application's settings.
QString settingsFilePath();

// A settings file in UTF-16 or UTF-32 (re-encoded by an editor, say) would be read as empty and then
// written over: it is moved aside to "<file>.unreadable-<time>" first, and the program starts afresh.
// Only a regular file (or a link to one) is ever opened. Returns where the file went.
std::optional<QString> keepUnreadableSettingsAside(const QString &path, const QDateTime &now);
