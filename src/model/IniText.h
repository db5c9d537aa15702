#pragma once

#include <QByteArray>
#include <QVariantMap>

// The settings as the text of an INI file in the form QSettings reads (QSettings::IniFormat): keys
// without a group under [General], "group/key" under [group], each value in QSettings' own notation
// (plain text, lists, @ByteArray(…), @Variant(…)), so that a file written here reads back as the same
// values, and files that QSettings wrote stay readable.
QByteArray iniText(const QVariantMap &values);
