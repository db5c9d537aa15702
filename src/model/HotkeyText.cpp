/*
 * Turns a hotkey from one form into another: the event flags of a key press, the stored Carbon
 * mask and the text the user reads. captureAction judges a press by its key code and event flags,
 * carbonModifiers turns such flags into the mask, and hotkeyDisplayString puts the mask's symbols
 * before the name it gets from keyName. The functions share no state; keyName's table is built
 * once and only read afterwards.
 */
#include "HotkeyText.h"

#include <QCoreApplication>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace HotkeyText {

quint32 carbonModifiers(quint64 flags)
{
    // The mask values are distinct bits and each is added at most once, so the sums act as a
    // bitwise or: Command with Shift gives 0x0100 + 0x0200 = 0x0300.
    quint32 mask = 0;
    if (flags & commandFlag)
        mask += cmdKey;
    if (flags & optionFlag)
        mask += optionKey;
    if (flags & controlFlag)
        mask += controlKey;
    if (flags & shiftFlag)
        mask += shiftKey;
    return mask;
}

// Expects the Carbon mask, not event flags, whose bits match none of these tests: 0x1800 with key
// code 49 passes the first two and reads "⌃⌥Space".
QString hotkeyDisplayString(quint32 keyCode, quint32 modifiers)
{
    QString text;
    if (modifiers & controlKey)
        text += u"⌃"_s;
    if (modifiers & optionKey)
        text += u"⌥"_s;
    if (modifiers & shiftKey)
        text += u"⇧"_s;
    if (modifiers & cmdKey)
        text += u"⌘"_s;
    return text + keyName(keyCode);
}

QString keyName(quint32 keyCode)
{
    // The context given to QT_TRANSLATE_NOOP must equal the one in the translate call below, or
    // the translated words are not found.
    static const QHash<quint32, QString> names {
        { 0, u"A"_s },
        { 1, u"S"_s },
        { 2, u"D"_s },
        { 3, u"F"_s },
        { 4, u"H"_s },
        { 5, u"G"_s },
        { 6, u"Z"_s },
        { 7, u"X"_s },
        { 8, u"C"_s },
        { 9, u"V"_s },
        { 11, u"B"_s },
        { 12, u"Q"_s },
        { 13, u"W"_s },
        { 14, u"E"_s },
        { 15, u"R"_s },
        { 16, u"Y"_s },
        { 17, u"T"_s },
        { 18, u"1"_s },
        { 19, u"2"_s },
        { 20, u"3"_s },
        { 21, u"4"_s },
        { 22, u"6"_s },
        { 23, u"5"_s },
        { 24, u"="_s },
        { 25, u"9"_s },
        { 26, u"7"_s },
        { 27, u"-"_s },
        { 28, u"8"_s },
        { 29, u"0"_s },
        { 30, u"]"_s },
        { 31, u"O"_s },
        { 32, u"U"_s },
        { 33, u"["_s },
        { 34, u"I"_s },
        { 35, u"P"_s },
        { 36, QStringLiteral(QT_TRANSLATE_NOOP("HotkeyText", "Return")) },
        { 37, u"L"_s },
        { 38, u"J"_s },
        { 39, u"'"_s },
        { 40, u"K"_s },
        { 41, u";"_s },
        { 42, u"\\"_s },
        { 43, u","_s },
        { 44, u"/"_s },
        { 45, u"N"_s },
        { 46, u"M"_s },
        { 47, u"."_s },
        { 48, QStringLiteral(QT_TRANSLATE_NOOP("HotkeyText", "Tab")) },
        { 49, QStringLiteral(QT_TRANSLATE_NOOP("HotkeyText", "Space")) },
        { 50, u"`"_s },
        { 51, QStringLiteral(QT_TRANSLATE_NOOP("HotkeyText", "Delete")) },
        { 53, QStringLiteral(QT_TRANSLATE_NOOP("HotkeyText", "Esc")) },
        { 96, u"F5"_s },
        { 97, u"F6"_s },
        { 98, u"F7"_s },
        { 99, u"F3"_s },
        { 100, u"F8"_s },
        { 101, u"F9"_s },
        { 103, u"F11"_s },
        { 105, u"F13"_s },
        { 107, u"F14"_s },
        { 109, u"F10"_s },
        { 111, u"F12"_s },
        { 113, u"F15"_s },
        { 118, u"F4"_s },
        { 120, u"F2"_s },
        { 122, u"F1"_s },
        { 123, u"←"_s },
        { 124, u"→"_s },
        { 125, u"↓"_s },
        { 126, u"↑"_s },
    };
    const auto found = names.constFind(keyCode);
    if (found == names.constEnd())
        return u"Key%1"_s.arg(keyCode);
    // The keys named by a word (marked above) as the user's keyboard labels them; the others as they are.
    return QCoreApplication::translate("HotkeyText", found->toUtf8().constData());
}

CaptureAction captureAction(quint16 keyCode, quint64 flags)
{
    // Comes before the modifier test, which would turn a bare Escape into ignore.
    if (keyCode == escapeKeyCode)
        return CaptureAction::cancel;
    if (!(flags & (commandFlag | optionFlag | controlFlag)))
        return CaptureAction::ignore;
    return CaptureAction::capture;
}

} // namespace HotkeyText
