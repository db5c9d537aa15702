#include "IniText.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Letters, digits and _-. stand as they are; every other character as %XX or %UXXXX.
void appendKey(QByteArray &out, const QString &key)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const QChar character : key) {
        const char16_t code = character.unicode();
        if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')
            || code == '_' || code == '-' || code == '.') {
            out += char(code);
        } else if (code == '/') {
            out += '\\';
        } else if (code <= 0xFF) {
            out += '%';
            out += hex[code >> 4];
            out += hex[code & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(code >> shift) & 0xF];
        }
    }
}

// A value in QSettings' notation before escaping: bytes and other types are marked so that they read
// back as what they were.
QString notation(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return u"@Invalid()"_s;
    case QMetaType::QByteArray:
        return u"@ByteArray("_s + QString::fromLatin1(value.toByteArray()) + u')';
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const QString text = value.toString();
        if (text.contains(QChar::Null))
            return u"@String("_s + text + u')';
        return text.startsWith(u'@') ? u'@' + text : text;
    }
    default: {
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        stream << value;
        return u"@Variant("_s + QString::fromLatin1(data) + u')';
    }
    }
}

// Text in the reader's escapes; quoted where it holds a separator or begins or ends in a space.
void appendEscaped(QByteArray &out, const QString &text)
{
    // Marked bytes are written byte for byte (escaped past ASCII); plain text as UTF-8.
    const bool bytes = text.startsWith(u"@ByteArray("_s) || text.startsWith(u"@Variant("_s);
    const qsizetype start = out.size();
    bool quote = false;
    bool escapeNextHexDigit = false;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t code = text[index].unicode();
        if (code == ';' || code == ',' || code == '=')
            quote = true;
        // A hex escape reads every hex digit after it, so a digit right after one is escaped too.
        const bool hexDigit = (code >= '0' && code <= '9') || (code >= 'a' && code <= 'f') || (code >= 'A' && code <= 'F');
        if (escapeNextHexDigit && hexDigit) {
            out += "\\x" + QByteArray::number(code, 16);
            continue;
        }
        escapeNextHexDigit = false;
        switch (code) {
        case '\0':
            out += "\\0";
            escapeNextHexDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(code);
            break;
        default:
            // Half of a character alone has no UTF-8: its escape keeps it as it was read.
            const bool pair = QChar::isHighSurrogate(code) && index + 1 < text.size() && text[index + 1].isLowSurrogate();
            if (code <= 0x1F || (code >= 0x7F && bytes) || (QChar::isSurrogate(code) && !pair)) {
                out += "\\x" + QByteArray::number(code, 16);
                escapeNextHexDigit = true;
            } else if (code < 0x80) {
                out += char(code);
            } else if (pair) {
                out += QStringView(text).mid(index, 2).toUtf8();
                ++index;
            } else {
                out += QString(QChar(code)).toUtf8();
            }
        }
    }
    if (quote || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(QByteArray &out, const QVariant &value)
{
    if (value.typeId() != QMetaType::QStringList) {
        appendEscaped(out, notation(value));
        return;
    }
    const QStringList items = value.toStringList();
    // An empty list reads back from @Invalid(); a list of one as its item (as QSettings does).
    if (items.isEmpty())
        out += "@Invalid()";
    // Items are plain text: one marked "@String(…)" (as a NUL in it would be elsewhere) would turn the
    // whole list into a list of variants when read. A NUL reads back from its escape.
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (index > 0)
            out += ", ";
        const QString &item = items[index];
        appendEscaped(out, item.startsWith(u'@') ? u'@' + item : item);
    }
}

} // namespace

QByteArray iniText(const QVariantMap &values)
{
    // Keys by group, the group of keys without one first.
    QMap<QString, QVariantMap> groups;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
        const qsizetype slash = entry.key().indexOf(u'/');
        if (slash < 0)
            groups[QString()].insert(entry.key(), entry.value());
        else
            groups[entry.key().left(slash)].insert(entry.key().mid(slash + 1), entry.value());
    }
    QByteArray out;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray name;
        appendKey(name, group.key());
        if (name.isEmpty())
            name = "General";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            name = "%General"; // what the reader takes for a group named General
        out += '[' + name + "]\n";
        for (auto entry = group->cbegin(); entry != group->cend(); ++entry) {
            appendKey(out, entry.key());
            out += '=';
            appendValue(out, entry.value());
            out += '\n';
        }
    }
    return out;
}
