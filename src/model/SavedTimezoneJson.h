#pragma once

#include "SavedTimezone.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The stored form of the list: the UTF-8 bytes of one JSON array of five-member objects.
QByteArray encodeSavedTimezones(const QList<SavedTimezone> &zones);

// Decodes the stored bytes and sorts the records by `order` (stable). Any bad element, member or
// type makes the whole document unreadable: the result is then empty.
std::optional<QList<SavedTimezone>> decodeSavedTimezones(const QByteArray &bytes);
