#pragma once

#include "SavedTimezone.h"

#include <QDateTime>
#include <QList>

// The zones as the list shows them: east to west by their offset from UTC at the instant (largest
// first), equal offsets in saved order, unknown identifiers at offset 0.
QList<SavedTimezone> displayOrder(const QList<SavedTimezone> &zones, const QDateTime &instant);
