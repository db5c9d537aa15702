/*
 * Checks, from tables of rows, how key codes and modifier bits become display text, a modifier
 * mask and a decision while a shortcut is being recorded. Two encodings of the modifiers meet
 * here: carbonModifiers() and captureAction() take 64-bit event flags, while hotkeyDisplayString()
 * takes the 32-bit mask that carbonModifiers() yields. The last check on names walks the whole key
 * map instead of a table, so a key added there is covered without a new row.
 */
#include "model/HotkeyKeyMap.h"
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
    void everyRecordableKeyHasAName();
    void captureRule_data();
    void captureRule();
};

void TestHotkeyText::carbonModifiers_data()
{
    QTest::addColumn<quint64>("flags");
    QTest::addColumn<quint32>("mask");
    // In the mask Command is 0x0100, Shift 0x0200, Option 0x0800 and Control 0x1000, so this pair
    // gives 0x0100 + 0x0200 = 0x0300.
    QTest::newRow("Command + Shift") << (commandFlag | shiftFlag) << 0x0300u;
    QTest::newRow("Control + Option") << (controlFlag | optionFlag) << 0x1800u;
    // The cast is needed: the type of a value must match its column exactly, and 1u << 16 is a
    // 32-bit number.
    QTest::newRow("Caps Lock alone") << quint64(1u << 16) << 0u;
    // The two extra bits leave no trace: 0x1000 + 0x0800 + 0x0200 + 0x0100 = 0x1B00.
    QTest::newRow("all four, with Function and numeric pad")
        << (commandFlag | optionFlag | controlFlag | shiftFlag | (1u << 23) | (1u << 21)) << 0x1B00u;
}

void TestHotkeyText::carbonModifiers()
{
    QFETCH(quint64, flags);
    QFETCH(quint32, mask);
    // Qualified because the test method of the same name hides the function inside this class.
    QCOMPARE(HotkeyText::carbonModifiers(flags), mask);
}

void TestHotkeyText::displayString_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl") << 40u << 0x1000u << u"Ctrl+K"_s;
    QTest::newRow("Alt") << 40u << 0x0800u << u"Alt+K"_s;
    QTest::newRow("Shift") << 40u << 0x0200u << u"Shift+K"_s;
    QTest::newRow("Super") << 40u << 0x0100u << u"Super+K"_s;
    QTest::newRow("Ctrl + Alt + Space") << 49u << 0x1800u << u"Ctrl+Alt+Space"_s;
    QTest::newRow("all four, fixed order") << 36u << 0x1B00u << u"Ctrl+Alt+Shift+Super+Return"_s;
    QTest::newRow("no modifiers") << 122u << 0u << u"F1"_s;
    QTest::newRow("function key") << 96u << 0x1000u << u"Ctrl+F5"_s;
    QTest::newRow("F20") << 90u << 0x0100u << u"Super+F20"_s;
    QTest::newRow("a name with a space") << 116u << 0x1000u << u"Ctrl+Page Up"_s;
    QTest::newRow("keypad digit") << 83u << 0x1800u << u"Ctrl+Alt+Keypad 1"_s;
    QTest::newRow("keypad plus") << 69u << 0x1800u << u"Ctrl+Alt+Keypad +"_s;
    QTest::newRow("keypad Enter") << 76u << 0x1000u << u"Ctrl+Keypad Enter"_s;
    QTest::newRow("Backspace, the key a Mac calls Delete") << 51u << 0x1000u << u"Ctrl+Backspace"_s;
    QTest::newRow("forward Delete") << 117u << 0x1000u << u"Ctrl+Delete"_s;
    QTest::newRow("arrow") << 123u << 0x0800u << u"Alt+Left"_s;
    QTest::newRow("punctuation") << 42u << 0x1000u << u"Ctrl+\\"_s;
    QTest::newRow("a code without a key") << 10u << 0x0100u << u"Super+Key10"_s;
    // The code is printed as an unsigned number; read as signed it would show -1.
    QTest::newRow("largest code") << 4294967295u << 0u << u"Key4294967295"_s;
}

void TestHotkeyText::displayString()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, text);
    QCOMPARE(hotkeyDisplayString(keyCode, modifiers), text);
}

void TestHotkeyText::everyRecordableKeyHasAName()
{
    // The fallback text of a code without a name, such as Key10. "Keypad 1" does not match, as no
    // digit follows Key directly.
    const QRegularExpression unnamed(u"^Key\\d+$"_s);
    for (const HotkeyKeyMap::Key *key = HotkeyKeyMap::begin(); key != HotkeyKeyMap::end(); ++key)
        QVERIFY2(!unnamed.match(keyName(key->keyCode)).hasMatch(), qPrintable(keyName(key->keyCode)));
}

void TestHotkeyText::captureRule_data()
{
    QTest::addColumn<quint16>("keyCode");
    QTest::addColumn<quint64>("flags");
    QTest::addColumn<int>("action");
    QTest::newRow("Escape") << quint16(53) << quint64(0) << int(CaptureAction::cancel);
    // Escape is decided before the modifiers: Command would otherwise make this a combination to
    // capture.
    QTest::newRow("Command + Escape cancels") << quint16(53) << commandFlag << int(CaptureAction::cancel);
    QTest::newRow("T alone") << quint16(17) << quint64(0) << int(CaptureAction::ignore);
    // Shift alone does not make a combination, since Shift + T is ordinary typing; Control, Option
    // or Command has to be held.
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
