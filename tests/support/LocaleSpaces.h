#pragma once

#include <QString>
#include <QStringList>

// A shown text with the spaces a locale may put inside a time ("9:00 PM" with a narrow no-break space
// before the marker, as newer locale data writes it) read as plain ones, so that a test states the time
// and its marker rather than one release's locale table.
inline QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

inline QStringList plainSpaces(QStringList texts)
{
    for (QString &text : texts)
        text = plainSpaces(text);
    return texts;
}
