/*
 * Translates between the capture's modifier flags, the stored hotkey encoding and the text shown
 * to the user. A key press is first judged by captureAction, and carbonModifiers turns its flags
 * into the stored mask. From the stored key code and mask, hotkeyDisplayString builds the label,
 * taking the last part from keyName. The functions share no changing state, only constant tables.
 */
#include "HotkeyText.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace HotkeyText {

// Tests each flag separately because the two encodings order their bits differently, so no single
// shift converts them. Command with Shift, 0x120000, becomes 0x0100 + 0x0200 = 0x0300.
quint32 carbonModifiers(quint64 flags)
{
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

QString hotkeyDisplayString(quint32 keyCode, quint32 modifiers)
{
    // As the Linux desktops write shortcuts: "Ctrl+Alt+K", modifiers in this order.
    static constexpr std::pair<quint32, const char *> modifierNames[] {
        { controlKey, QT_TRANSLATE_NOOP("HotkeyText", "Ctrl") },
        { optionKey, QT_TRANSLATE_NOOP("HotkeyText", "Alt") },
        { shiftKey, QT_TRANSLATE_NOOP("HotkeyText", "Shift") },
        { cmdKey, QT_TRANSLATE_NOOP("HotkeyText", "Super") },
    };
    // The parts follow the table's order, not the order of the mask's bits. Key code 40 with
    // 0x1800 gives "Ctrl", "Alt" and "K", joined as "Ctrl+Alt+K" when untranslated.
    QStringList parts;
    for (const auto &[mask, name] : modifierNames) {
        if (modifiers & mask)
            parts << QCoreApplication::translate("HotkeyText", name);
    }
    // Added even when no modifier matched, so a bare key reads as its name alone, without a
    // leading "+".
    parts << keyName(keyCode);
    return parts.join(u'+');
}

// Looks the code up in four tables that share no key code, so the order of the lookups doesn't
// affect the result. A code added to two of them would take its name from the table searched
// first. The tables are built on the first call and hold untranslated text; translation happens on
// each call, so names follow the translator installed at that time.
QString keyName(quint32 keyCode)
{
    // Keys that print a character are named by it (letters in upper case, as on the key cap).
    static const QHash<quint32, QString> characters {
        { 0, u"A"_s }, { 1, u"S"_s }, { 2, u"D"_s }, { 3, u"F"_s }, { 4, u"H"_s }, { 5, u"G"_s },
        { 6, u"Z"_s }, { 7, u"X"_s }, { 8, u"C"_s }, { 9, u"V"_s }, { 11, u"B"_s }, { 12, u"Q"_s },
        { 13, u"W"_s }, { 14, u"E"_s }, { 15, u"R"_s }, { 16, u"Y"_s }, { 17, u"T"_s }, { 18, u"1"_s },
        { 19, u"2"_s }, { 20, u"3"_s }, { 21, u"4"_s }, { 22, u"6"_s }, { 23, u"5"_s }, { 24, u"="_s },
        { 25, u"9"_s }, { 26, u"7"_s }, { 27, u"-"_s }, { 28, u"8"_s }, { 29, u"0"_s }, { 30, u"]"_s },
        { 31, u"O"_s }, { 32, u"U"_s }, { 33, u"["_s }, { 34, u"I"_s }, { 35, u"P"_s }, { 37, u"L"_s },
        { 38, u"J"_s }, { 39, u"'"_s }, { 40, u"K"_s }, { 41, u";"_s }, { 42, u"\\"_s }, { 43, u","_s },
        { 44, u"/"_s }, { 45, u"N"_s }, { 46, u"M"_s }, { 47, u"."_s }, { 50, u"`"_s },
    };
    // Function keys by their number.
    static const QHash<quint32, int> functionKeys {
        { 122, 1 }, { 120, 2 }, { 99, 3 }, { 118, 4 }, { 96, 5 }, { 97, 6 }, { 98, 7 }, { 100, 8 },
        { 101, 9 }, { 109, 10 }, { 103, 11 }, { 111, 12 }, { 105, 13 }, { 107, 14 }, { 113, 15 },
        { 106, 16 }, { 64, 17 }, { 79, 18 }, { 80, 19 }, { 90, 20 },
    };
    // The keypad's keys by what they print, after the keypad's name.
    static const QHash<quint32, QString> keypad {
        { 65, u"."_s }, { 67, u"*"_s }, { 69, u"+"_s }, { 75, u"/"_s }, { 78, u"-"_s }, { 81, u"="_s },
        { 82, u"0"_s }, { 83, u"1"_s }, { 84, u"2"_s }, { 85, u"3"_s }, { 86, u"4"_s }, { 87, u"5"_s },
        { 88, u"6"_s }, { 89, u"7"_s }, { 91, u"8"_s }, { 92, u"9"_s },
    };
    // Keys named by a word, as the user's desktop labels them.
    static const QHash<quint32, const char *> words {
        { 36, QT_TRANSLATE_NOOP("HotkeyText", "Return") },
        { 48, QT_TRANSLATE_NOOP("HotkeyText", "Tab") },
        { 49, QT_TRANSLATE_NOOP("HotkeyText", "Space") },
        { 51, QT_TRANSLATE_NOOP("HotkeyText", "Backspace") },
        { 53, QT_TRANSLATE_NOOP("HotkeyText", "Escape") },
        { 71, QT_TRANSLATE_NOOP("HotkeyText", "Clear") },
        { 76, QT_TRANSLATE_NOOP("HotkeyText", "Keypad Enter") },
        { 114, QT_TRANSLATE_NOOP("HotkeyText", "Insert") },
        { 115, QT_TRANSLATE_NOOP("HotkeyText", "Home") },
        { 116, QT_TRANSLATE_NOOP("HotkeyText", "Page Up") },
        { 117, QT_TRANSLATE_NOOP("HotkeyText", "Delete") },
        { 119, QT_TRANSLATE_NOOP("HotkeyText", "End") },
        { 121, QT_TRANSLATE_NOOP("HotkeyText", "Page Down") },
        { 123, QT_TRANSLATE_NOOP("HotkeyText", "Left") },
        { 124, QT_TRANSLATE_NOOP("HotkeyText", "Right") },
        { 125, QT_TRANSLATE_NOOP("HotkeyText", "Down") },
        { 126, QT_TRANSLATE_NOOP("HotkeyText", "Up") },
    };
    // Printed characters are returned as they are, without translation.
    if (const auto found = characters.constFind(keyCode); found != characters.constEnd())
        return *found;
    // Function key codes don't run in the order of their numbers, hence a table instead of
    // arithmetic: 122 gives "F1" but 120 gives "F2".
    if (const auto found = functionKeys.constFind(keyCode); found != functionKeys.constEnd())
        return u"F%1"_s.arg(*found);
    // Code 83 gives "Keypad 1", which keeps it apart from code 18, the main row's "1".
    if (const auto found = keypad.constFind(keyCode); found != keypad.constEnd()) {
        //: A key of the numeric keypad: "Keypad +", "Keypad 1".
        return QCoreApplication::translate("HotkeyText", "Keypad %1").arg(*found);
    }
    if (const auto found = words.constFind(keyCode); found != words.constEnd())
        return QCoreApplication::translate("HotkeyText", *found);
    // Codes in none of the tables still get a visible name, such as "Key10" for 10, so the result
    // is never empty.
    return u"Key%1"_s.arg(keyCode);
}

// Judges a press by its key code and flags alone.
CaptureAction captureAction(quint16 keyCode, quint64 flags)
{
    // Tested before the modifiers, so Escape can't be recorded even with Control held, and pressed
    // alone it cancels instead of being ignored.
    if (keyCode == escapeKeyCode)
        return CaptureAction::cancel;
    // This applies to function keys too: F5 alone is ignored. Shift with K (0x20000) is ignored as
    // well, while Control and Shift with K (0x60000) is captured.
    if (!(flags & (commandFlag | optionFlag | controlFlag)))
        return CaptureAction::ignore;
    return CaptureAction::capture;
}

} // namespace HotkeyText
