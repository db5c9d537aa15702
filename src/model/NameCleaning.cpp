#include "NameCleaning.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Marks that reorder the text around them, and the byte order mark, which JSON readers drop.
bool isDropped(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
        || c == 0xFEFF;
}

} // namespace

QString cleanedName(const QString &name, qsizetype maxLength)
{
    QString line;
    line.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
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
    if (line.size() <= maxLength)
        return line;
    // Cut on whole characters (a letter with its marks, an emoji with its joiners), then trim.
    // Qt's finder may see a break between the halves of a character (after a Thai SARA AM, say): the
    // cut never parts them.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    qsizetype cut = maxLength;
    graphemes.setPosition(cut);
    while (cut > 0 && (!graphemes.isAtBoundary() || line.at(cut - 1).isHighSurrogate()))
        cut = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return line.left(cut).trimmed();
}
