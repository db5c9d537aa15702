#pragma once

#include <QtGlobal>
#include <optional>

// The desktop's delay before a held key starts to repeat, in milliseconds: GNOME's keyboard setting
// (org.gnome.desktop.peripherals.keyboard "delay"), which its compositor follows. None where that
// setting is not there.
std::optional<qint64> keyboardRepeatDelay();
