#include "HotkeyKeyMap.h"

#include <Qt>
#include <algorithm>
#include <array>

namespace HotkeyKeyMap {
namespace {

constexpr Key letter(quint16 code, char upper)
{
    return { code, quint32(upper - 'A' + 'a'), int(Qt::Key_A) + (upper - 'A') };
}

// Printable keys: the keysym and the Qt key are the character's code (the keysym of a letter is its
// lower case).
constexpr Key printable(quint16 code, char character)
{
    return { code, quint32(character), int(character) };
}

constexpr quint32 xkReturn = 0xff0d;
constexpr quint32 xkTab = 0xff09;
constexpr quint32 xkBackSpace = 0xff08;
constexpr quint32 xkEscape = 0xff1b;
constexpr quint32 xkLeft = 0xff51;
constexpr quint32 xkUp = 0xff52;
constexpr quint32 xkRight = 0xff53;
constexpr quint32 xkDown = 0xff54;
constexpr quint32 xkF1 = 0xffbe;

constexpr Key function(quint16 code, int number)
{
    return { code, xkF1 + quint32(number - 1), int(Qt::Key_F1) + number - 1 };
}

// Keypad keys send Qt's main key with the keypad modifier, so most have no Qt key of their own (0):
// they are recorded by their keysym.
constexpr quint32 xkKP0 = 0xffb0;
constexpr Key keypadDigit(quint16 code, int digit)
{
    return { code, xkKP0 + quint32(digit), 0 };
}

constexpr std::array<Key, 100> keys { {
    letter(0, 'A'), letter(1, 'S'), letter(2, 'D'), letter(3, 'F'), letter(4, 'H'), letter(5, 'G'),
    letter(6, 'Z'), letter(7, 'X'), letter(8, 'C'), letter(9, 'V'),
    letter(11, 'B'), letter(12, 'Q'), letter(13, 'W'), letter(14, 'E'), letter(15, 'R'), letter(16, 'Y'),
    letter(17, 'T'),
    printable(18, '1'), printable(19, '2'), printable(20, '3'), printable(21, '4'), printable(22, '6'),
    printable(23, '5'),
    printable(24, '='), printable(25, '9'), printable(26, '7'), printable(27, '-'), printable(28, '8'),
    printable(29, '0'),
    printable(30, ']'), letter(31, 'O'), letter(32, 'U'), printable(33, '['), letter(34, 'I'), letter(35, 'P'),
    { 36, xkReturn, int(Qt::Key_Return) },
    letter(37, 'L'), letter(38, 'J'), printable(39, '\''), letter(40, 'K'), printable(41, ';'),
    printable(42, '\\'), printable(43, ','), printable(44, '/'), letter(45, 'N'), letter(46, 'M'),
    printable(47, '.'),
    { 48, xkTab, int(Qt::Key_Tab) }, printable(49, ' '), printable(50, '`'),
    { 51, xkBackSpace, int(Qt::Key_Backspace) },
    { 53, xkEscape, int(Qt::Key_Escape) },
    function(64, 17),
    { 65, 0xffae, 0 }, // KP_Decimal
    { 67, 0xffaa, int(Qt::Key_Asterisk) }, // KP_Multiply
    { 69, 0xffab, int(Qt::Key_Plus) }, // KP_Add
    { 71, 0xff0b, int(Qt::Key_Clear) }, // Clear, where a Mac keypad has it
    { 75, 0xffaf, 0 }, // KP_Divide
    { 76, 0xff8d, int(Qt::Key_Enter) }, // KP_Enter
    { 78, 0xffad, 0 }, // KP_Subtract
    function(79, 18), function(80, 19),
    { 81, 0xffbd, 0 }, // KP_Equal
    keypadDigit(82, 0), keypadDigit(83, 1), keypadDigit(84, 2), keypadDigit(85, 3), keypadDigit(86, 4),
    keypadDigit(87, 5), keypadDigit(88, 6), keypadDigit(89, 7),
    function(90, 20),
    keypadDigit(91, 8), keypadDigit(92, 9),
    function(96, 5), function(97, 6), function(98, 7), function(99, 3), function(100, 8), function(101, 9),
    function(103, 11), function(105, 13), function(106, 16), function(107, 14), function(109, 10),
    function(111, 12), function(113, 15),
    { 114, 0xff63, int(Qt::Key_Insert) }, // Help on a Mac keyboard, Insert on a PC one
    { 115, 0xff50, int(Qt::Key_Home) }, { 116, 0xff55, int(Qt::Key_PageUp) },
    { 117, 0xffff, int(Qt::Key_Delete) }, // forward Delete
    function(118, 4),
    { 119, 0xff57, int(Qt::Key_End) },
    function(120, 2),
    { 121, 0xff56, int(Qt::Key_PageDown) },
    function(122, 1),
    { 123, xkLeft, int(Qt::Key_Left) }, { 124, xkRight, int(Qt::Key_Right) },
    { 125, xkDown, int(Qt::Key_Down) }, { 126, xkUp, int(Qt::Key_Up) },
} };

// Other keysyms of the same keys: what a keypad key sends with Num Lock off (its first level), the Help
// key, and the video-mode keysyms that X's default keyboard map gives Ctrl+Alt+KP_Add and KP_Subtract.
struct Alias
{
    quint32 keysym;
    quint16 keyCode;
};
constexpr std::array<Alias, 14> aliases { {
    { 0xff9f, 65 }, // KP_Delete
    { 0xff9e, 82 }, // KP_Insert
    { 0xff9c, 83 }, // KP_End
    { 0xff99, 84 }, // KP_Down
    { 0xff9b, 85 }, // KP_Next
    { 0xff96, 86 }, // KP_Left
    { 0xff9d, 87 }, // KP_Begin
    { 0xff98, 88 }, // KP_Right
    { 0xff95, 89 }, // KP_Home
    { 0xff97, 91 }, // KP_Up
    { 0xff9a, 92 }, // KP_Prior
    { 0xff6a, 114 }, // Help
    { 0x1008fe22, 69 }, // XF86_Next_VMode
    { 0x1008fe23, 78 }, // XF86_Prev_VMode
} };

template<typename Match>
const Key *find(Match match)
{
    const auto found = std::find_if(keys.begin(), keys.end(), match);
    return found == keys.end() ? nullptr : &*found;
}

} // namespace

const Key *begin()
{
    return keys.data();
}

const Key *end()
{
    return keys.data() + keys.size();
}

std::optional<quint16> keyCodeForKeysym(quint32 keysym)
{
    // An upper-case letter's keysym names the same key.
    if (keysym >= 'A' && keysym <= 'Z')
        keysym += 'a' - 'A';
    if (const Key *key = find([&](const Key &k) { return k.keysym == keysym; }))
        return key->keyCode;
    for (const Alias &alias : aliases) {
        if (alias.keysym == keysym)
            return alias.keyCode;
    }
    return std::nullopt;
}

std::optional<quint16> keyCodeForQtKey(int qtKey)
{
    // Shift+Tab arrives as Backtab: the same key for a hotkey.
    if (qtKey == Qt::Key_Backtab)
        qtKey = Qt::Key_Tab;
    if (qtKey == 0)
        return std::nullopt;
    if (const Key *key = find([&](const Key &k) { return k.qtKey == qtKey; }))
        return key->keyCode;
    return std::nullopt;
}

std::optional<quint32> keysymForKeyCode(quint32 keyCode)
{
    if (const Key *key = find([&](const Key &k) { return k.keyCode == keyCode; }))
        return key->keysym;
    return std::nullopt;
}

QList<quint32> keysymsForKeyCode(quint32 keyCode)
{
    QList<quint32> keysyms;
    if (const std::optional<quint32> keysym = keysymForKeyCode(keyCode))
        keysyms.append(*keysym);
    for (const Alias &alias : aliases) {
        if (alias.keyCode == keyCode)
            keysyms.append(alias.keysym);
    }
    return keysyms;
}

std::optional<int> qtKeyForKeyCode(quint32 keyCode)
{
    const Key *key = find([&](const Key &k) { return k.keyCode == keyCode; });
    if (!key)
        return std::nullopt;
    if (key->qtKey)
        return key->keysym >= 0xff80 && key->keysym <= 0xffbd ? key->qtKey | int(Qt::KeypadModifier) : key->qtKey;
    // The keypad's digits and signs: their main keys with the keypad modifier.
    if (key->keysym >= xkKP0 && key->keysym <= xkKP0 + 9)
        return (int(Qt::Key_0) + int(key->keysym - xkKP0)) | int(Qt::KeypadModifier);
    switch (key->keysym) {
    case 0xffae:
        return int(Qt::Key_Period) | int(Qt::KeypadModifier);
    case 0xffaf:
        return int(Qt::Key_Slash) | int(Qt::KeypadModifier);
    case 0xffad:
        return int(Qt::Key_Minus) | int(Qt::KeypadModifier);
    case 0xffbd:
        return int(Qt::Key_Equal) | int(Qt::KeypadModifier);
    }
    return std::nullopt;
}

} // namespace HotkeyKeyMap
