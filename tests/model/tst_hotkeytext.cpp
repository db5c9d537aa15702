/*
 * Checks the conversions from key codes and modifier bits to a mask, to display text and to the
 * action taken while a hotkey is being recorded. Two forms of modifiers are in play:
 * carbonModifiers() and captureAction() take the 64-bit event flags, while hotkeyDisplayString()
 * takes the 32-bit mask that carbonModifiers() yields. Mixing them up would compile, since both
 * are plain integers.
 */
#include "model/HotkeyText.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace HotkeyText;

class TestHotkeyText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carbonModifiers_data();
    void carbonModifiers();
    void displayString_data();
    void displayString();
    void everyNamedCode();
    void captureRule_data();
    void captureRule();
};

// In the mask Command is 0x0100, Shift 0x0200, Option 0x0800 and Control 0x1000, so Control +
// Option is 0x1800 and all four together 0x1B00.
void TestHotkeyText::carbonModifiers_data()
{
    QTest::addColumn<quint64>("flags");
    QTest::addColumn<quint32>("mask");
    QTest::newRow("Command + Shift") << (commandFlag | shiftFlag) << 0x0300u;
    QTest::newRow("Control + Option") << (controlFlag | optionFlag) << 0x1800u;
    // Flags other than the four modifiers must leave no bit in the mask, alone or mixed with them
    // as in the next row.
    QTest::newRow("Caps Lock alone") << quint64(1u << 16) << 0u;
    QTest::newRow("all four, with Function and numeric pad")
        << (commandFlag | optionFlag | controlFlag | shiftFlag | (1u << 23) | (1u << 21)) << 0x1B00u;
}

void TestHotkeyText::carbonModifiers()
{
    QFETCH(quint64, flags);
    QFETCH(quint32, mask);
    // Qualified, because this method has the same name and would hide the function.
    QCOMPARE(HotkeyText::carbonModifiers(flags), mask);
}

void TestHotkeyText::displayString_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("text");
    // The symbols come in the order Control, Option, Shift, Command, whatever the numeric order of
    // the bits, and the key name follows.
    QTest::newRow("Control + Option + Space") << 49u << 0x1800u << u"⌃⌥Space"_s;
    QTest::newRow("Command + Shift + T") << 17u << 0x0300u << u"⇧⌘T"_s;
    QTest::newRow("Control + Shift + T") << 17u << 0x1200u << u"⌃⇧T"_s;
    QTest::newRow("all four, fixed order") << 36u << 0x1B00u << u"⌃⌥⇧⌘Return"_s;
    QTest::newRow("no modifiers") << 122u << 0u << u"F1"_s;
    QTest::newRow("unnamed code") << 65u << 0x0100u << u"⌘Key65"_s;
    // The highest 32-bit value must print as unsigned; read as signed it would be Key-1.
    QTest::newRow("largest code") << 4294967295u << 0u << u"Key4294967295"_s;
}

void TestHotkeyText::displayString()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, text);
    QCOMPARE(hotkeyDisplayString(keyCode, modifiers), text);
}

// Checks the whole naming table, gaps included, so that a shifted or missing entry cannot hide.
void TestHotkeyText::everyNamedCode()
{
    // The index is the key code, so an entry cannot be moved or left out: Space stands at 49
    // because 49 entries precede it. The empty ones, 10 and 52, are codes without a name.
    const QString expected[] = {
        u"A"_s,
        u"S"_s,
        u"D"_s,
        u"F"_s,
        u"H"_s,
        u"G"_s,
        u"Z"_s,
        u"X"_s,
        u"C"_s,
        u"V"_s,
        {},
        u"B"_s,
        u"Q"_s,
        u"W"_s,
        u"E"_s,
        u"R"_s,
        u"Y"_s,
        u"T"_s,
        u"1"_s,
        u"2"_s,
        u"3"_s,
        u"4"_s,
        u"6"_s,
        u"5"_s,
        u"="_s,
        u"9"_s,
        u"7"_s,
        u"-"_s,
        u"8"_s,
        u"0"_s,
        u"]"_s,
        u"O"_s,
        u"U"_s,
        u"["_s,
        u"I"_s,
        u"P"_s,
        u"Return"_s,
        u"L"_s,
        u"J"_s,
        u"'"_s,
        u"K"_s,
        u";"_s,
        u"\\"_s,
        u","_s,
        u"/"_s,
        u"N"_s,
        u"M"_s,
        u"."_s,
        u"Tab"_s,
        u"Space"_s,
        u"`"_s,
        u"Delete"_s,
        {},
        u"Esc"_s,
    };
    int named = 0;
    for (quint32 code = 0; code < std::size(expected); ++code) {
        // A code without a name falls back to Key and its number, such as Key10.
        const QString name = expected[code].isEmpty() ? u"Key%1"_s.arg(code) : expected[code];
        QCOMPARE(keyName(code), name);
        named += !expected[code].isEmpty();
    }
    const QList<std::pair<quint32, QString>> functionAndArrows { { 96, u"F5"_s }, { 97, u"F6"_s },
        { 98, u"F7"_s }, { 99, u"F3"_s }, { 100, u"F8"_s }, { 101, u"F9"_s }, { 103, u"F11"_s },
        { 105, u"F13"_s }, { 107, u"F14"_s }, { 109, u"F10"_s }, { 111, u"F12"_s }, { 113, u"F15"_s },
        { 118, u"F4"_s }, { 120, u"F2"_s }, { 122, u"F1"_s }, { 123, u"←"_s }, { 124, u"→"_s },
        { 125, u"↓"_s }, { 126, u"↑"_s } };
    for (const auto &[code, name] : functionAndArrows)
        QCOMPARE(keyName(code), name);
    named += functionAndArrows.size();
    // 52 names from the array and 19 from the list.
    QCOMPARE(named, 71);
    // Codes in the gaps between and after the named ones, which must get the fallback and not a
    // neighbour's name.
    for (quint32 code : { 10u, 52u, 54u, 95u, 102u, 104u, 114u, 117u, 119u, 121u, 127u, 200u })
        QCOMPARE(keyName(code), u"Key%1"_s.arg(code));
}

// Escape is tested before the modifiers: with Command it still cancels, where Command + F1 is
// captured. For other keys at least one of Command, Option or Control is needed.
void TestHotkeyText::captureRule_data()
{
    QTest::addColumn<quint16>("keyCode");
    QTest::addColumn<quint64>("flags");
    QTest::addColumn<int>("action");
    QTest::newRow("Escape") << quint16(53) << quint64(0) << int(CaptureAction::cancel);
    QTest::newRow("Command + Escape cancels") << quint16(53) << commandFlag << int(CaptureAction::cancel);
    QTest::newRow("T alone") << quint16(17) << quint64(0) << int(CaptureAction::ignore);
    // Shift or Caps Lock alone is ordinary typing and does not make a hotkey; Shift counts only
    // beside another modifier, as two rows below.
    QTest::newRow("Shift + T") << quint16(17) << shiftFlag << int(CaptureAction::ignore);
    QTest::newRow("Caps Lock + T") << quint16(17) << quint64(1u << 16) << int(CaptureAction::ignore);
    QTest::newRow("Control + Shift + T")
        << quint16(17) << (controlFlag | shiftFlag) << int(CaptureAction::capture);
    QTest::newRow("Option + Space") << quint16(49) << optionFlag << int(CaptureAction::capture);
    QTest::newRow("Command + F1") << quint16(122) << commandFlag << int(CaptureAction::capture);
}

void TestHotkeyText::captureRule()
{
    QFETCH(quint16, keyCode);
    QFETCH(quint64, flags);
    QFETCH(int, action);
    QCOMPARE(int(captureAction(keyCode, flags)), action);
}

QTEST_GUILESS_MAIN(TestHotkeyText)
#include "tst_hotkeytext.moc"
