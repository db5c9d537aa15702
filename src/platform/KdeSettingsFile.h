#pragma once

#include <QHash>
#include <QString>

// KDE's settings files (kwinrc, plasmashellrc, …), another program's: "[Group][Subgroup]" lines, then
// "key=value" lines (a key may carry "[$e]" and such after its name). Only a regular file of a settings
// size is read (a FIFO in its place would hold the program in open()), and a file is read again only
// when it changed: the panel asks at every show.
namespace KdeSettingsFile {

// group ("[Containments][2]") → key → value
using Groups = QHash<QString, QHash<QString, QString>>;

// KDE's files hold a few kilobytes: a larger one is not read.
constexpr qint64 maxSize = 1024 * 1024;

// Nothing where the file is missing, not regular, too large or unreadable.
Groups read(const QString &path);

} // namespace KdeSettingsFile
