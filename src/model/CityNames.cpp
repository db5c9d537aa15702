#include "CityNames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// A name is one line of reasonable length.
constexpr qsizetype maxNameLength = 64;

// Marks that reorder the text around them (in a name they would reverse the rest of a copied line),
// and the byte order mark, which JSON readers drop.
bool isDropped(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
        || c == 0xFEFF;
}

QString cleaned(const QString &name)
{
    QString line;
    line.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // Half of a character (pasted or cut elsewhere) is no text.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            line += c;
            line += name[++i];
        } else if (c.isSurrogate() || isDropped(c.unicode())) {
            continue;
        } else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            line += u' ';
        } else {
            line += c;
        }
    }
    line = line.simplified();
    // Nothing but invisible marks (a zero-width space, say) is no name.
    const bool shows = std::any_of(line.cbegin(), line.cend(),
        [](QChar c) { return !c.isSpace() && c.category() != QChar::Other_Format; });
    if (!shows)
        return QString();
    if (line.size() <= maxNameLength)
        return line;
    // Cut on whole characters (a letter with its marks, an emoji with its joiners), then trim.
    // Qt's finder may see a break between the halves of a character (after a Thai SARA AM, say): the
    // cut never parts them.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    qsizetype cut = maxNameLength;
    graphemes.setPosition(cut);
    while (cut > 0 && (!graphemes.isAtBoundary() || line.at(cut - 1).isHighSurrogate()))
        cut = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return line.left(cut).trimmed();
}

} // namespace

QString CityNames::nameFor(const QUuid &id, const QString &catalogueName) const
{
    return m_names.value(id, catalogueName);
}

bool CityNames::rename(const QUuid &id, const QString &name)
{
    const QString text = cleaned(name);
    if (text.isEmpty())
        return remove(id);
    if (m_names.value(id) == text)
        return false;
    m_names.insert(id, text);
    return true;
}

QByteArray CityNames::encode() const
{
    QJsonObject object;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        object.insert(it.key().toString(QUuid::WithoutBraces).toUpper(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

CityNames CityNames::decode(const QByteArray &json)
{
    CityNames names;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        if (!id.isNull() && it.value().isString())
            names.rename(id, it.value().toString());
    }
    return names;
}
