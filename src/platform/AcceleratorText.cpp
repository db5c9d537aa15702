/*
 * Turns key combinations into the text notations of the desktops and back. The two writers share
 * keysymName and give an empty string for a key without a name, so callers test for that before
 * they store the result. Reading goes through parse, which yields a modifier mask and a lower-case
 * keysym; toCombination then looks up the key code. Since parse evens out spelling and modifier
 * order, two accelerators are compared by their parsed values, not as strings.
 */
#include "AcceleratorText.h"

#include "model/HotkeyKeyMap.h"
#include "model/HotkeyText.h"

#include <QRegularExpression>
#include <xkbcommon/xkbcommon.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The X keysym name of a stored key code ("space", "F1"); empty for a key without one.
QString keysymName(quint32 keyCode)
{
    const std::optional<quint32> keysym = HotkeyKeyMap::keysymForKeyCode(keyCode);
    char name[64];
    // xkb_keysym_get_name returns the length of the name, or a negative value for an invalid
    // keysym, so both count as no name.
    if (!keysym || xkb_keysym_get_name(*keysym, name, sizeof name) <= 0)
        return {};
    return QString::fromLatin1(name);
}

} // namespace

namespace AcceleratorText {

QString fromCombination(quint32 keyCode, quint32 modifiers)
{
    const QString name = keysymName(keyCode);
    if (name.isEmpty())
        return {};
    QString text;
    if (modifiers & HotkeyText::controlKey)
        text += u"<Control>"_s;
    if (modifiers & HotkeyText::shiftKey)
        text += u"<Shift>"_s;
    if (modifiers & HotkeyText::optionKey)
        text += u"<Alt>"_s;
    if (modifiers & HotkeyText::cmdKey)
        text += u"<Super>"_s;
    return text + name;
}

QString shortcutTrigger(quint32 keyCode, quint32 modifiers)
{
    const QString name = keysymName(keyCode);
    if (name.isEmpty())
        return {};
    QStringList parts;
    if (modifiers & HotkeyText::controlKey)
        parts.append(u"CTRL"_s);
    if (modifiers & HotkeyText::shiftKey)
        parts.append(u"SHIFT"_s);
    if (modifiers & HotkeyText::optionKey)
        parts.append(u"ALT"_s);
    if (modifiers & HotkeyText::cmdKey)
        parts.append(u"LOGO"_s);
    parts.append(name);
    return parts.join(u'+');
}

std::optional<Accelerator> parse(const QString &accelerator)
{
    static const QRegularExpression modifier(u"^<([A-Za-z0-9_]+)>"_s);
    QString rest = accelerator.trimmed();
    quint32 modifiers = 0;
    // Each pass cuts one leading group off rest: "<Primary><Alt>space" adds control, then option,
    // and leaves "space". A repeated modifier changes nothing, as the bits are joined with OR.
    for (QRegularExpressionMatch match = modifier.match(rest); match.hasMatch(); match = modifier.match(rest)) {
        const QString name = match.captured(1).toLower();
        if (name == u"control" || name == u"ctrl" || name == u"ctl" || name == u"primary")
            modifiers |= HotkeyText::controlKey;
        else if (name == u"shift" || name == u"shft")
            modifiers |= HotkeyText::shiftKey;
        else if (name == u"alt" || name == u"mod1")
            modifiers |= HotkeyText::optionKey;
        else if (name == u"super" || name == u"mod4")
            modifiers |= HotkeyText::cmdKey;
        else
            return std::nullopt;
        rest = rest.mid(match.capturedLength());
    }
    if (rest.isEmpty() || rest == u"disabled")
        return std::nullopt;
    const xkb_keysym_t keysym = xkb_keysym_from_name(rest.toLatin1().constData(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    // Lower-casing makes "<Control>T" equal to "<Control>t"; the capital letter adds no Shift.
    return Accelerator { modifiers, xkb_keysym_to_lower(keysym) };
}

std::optional<std::pair<quint32, quint32>> toCombination(const QString &accelerator)
{
    const std::optional<Accelerator> parsed = parse(accelerator);
    if (!parsed)
        return std::nullopt;
    const std::optional<quint16> keyCode = HotkeyKeyMap::keyCodeForKeysym(parsed->keysym);
    if (!keyCode)
        return std::nullopt;
    // Key code first, then modifiers: the reverse of the field order in Accelerator.
    return std::pair<quint32, quint32>(*keyCode, parsed->modifiers);
}

} // namespace AcceleratorText
