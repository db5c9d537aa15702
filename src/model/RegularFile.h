#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Files the program owns (settings, the diagnostics log, support files) are opened only when they are
// regular files: opening a FIFO blocks and a device must not be written. Each call says why it failed.

// Opens the path with the open(2) flags, never blocking and never on a node that is not a regular file
// (a symbolic link to one is fine). New files get the mode. Returns the descriptor, or -1 with `error`.
int openRegularFile(const QString &path, int flags, QString *error, unsigned mode = 0600);

// The whole content of a regular file, or nullopt with `error` (missing, not regular, unreadable).
std::optional<QByteArray> readRegularFile(const QString &path, QString *error);

// Replaces the file with `content` through a temporary file beside it, readable by the user alone: the
// previous file stays whole unless every byte of the new one reached the disk.
bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error);

// Appends `content` in one write; a write cut short (a full disk) is undone, so the file never ends in a
// partial piece. A file that does not end in a newline (cut by an older program) gets one first.
bool appendWholeLine(const QString &path, const QByteArray &line, QString *error);
