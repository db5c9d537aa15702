/*
 * Normalizes text for searching and finds matches that don't cut into a combining sequence.
 */
#include "SearchText.h"

QString searchForm(const QString &text)
{
    // Lower-casing can leave text that is not composed, hence the second pass.
    return text.normalized(QString::NormalizationForm_C).toLower().normalized(QString::NormalizationForm_C);
}

bool isMatchBoundary(QStringView text, qsizetype position)
{
    return position <= 0 || position >= text.size() || !text.at(position).isMark();
}

bool containsWhole(QStringView haystack, QStringView needle)
{
    // Advances by one, so overlapping matches are tried too.
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        if (isMatchBoundary(haystack, at) && isMatchBoundary(haystack, at + needle.size()))
            return true;
    }
    return false;
}

bool startsWithWhole(QStringView haystack, QStringView needle)
{
    return haystack.startsWith(needle) && isMatchBoundary(haystack, needle.size());
}
