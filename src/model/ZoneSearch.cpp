#include "ZoneSearch.h"

#include "CityCatalogue.h"
#include "SearchText.h"

#include <algorithm>

namespace {

struct IndexedEntry
{
    const CityTimezone *entry;
    QString city;
    QString country;
    QString identifier;
    QStringList aliases;
    // The entry's place among all names in code-point order of their composed form.
    int nameRank = 0;
};

const QList<IndexedEntry> &searchIndex()
{
    static const QList<IndexedEntry> index = [] {
        QList<IndexedEntry> entries;
        for (const CityTimezone &city : cityCatalogue()) {
            QStringList aliases;
            for (const QString &alias : city.abbreviations)
                aliases.append(searchForm(alias));
            entries.append({ &city, searchForm(city.city), searchForm(city.country),
                searchForm(city.timezoneIdentifier), aliases });
        }
        // Ranked once, so that a search compares two integers instead of two names.
        QList<std::pair<QList<uint>, IndexedEntry *>> names;
        for (IndexedEntry &entry : entries)
            names.append({ entry.entry->city.normalized(QString::NormalizationForm_C).toUcs4(), &entry });
        std::sort(names.begin(), names.end());
        for (int rank = 0; rank < names.size(); ++rank)
            names[rank].second->nameRank = rank;
        return entries;
    }();
    return index;
}

// The longest text a query can match, in UTF-16 code units.
qsizetype longestSearchableText()
{
    static const qsizetype longest = [] {
        qsizetype length = 0;
        for (const IndexedEntry &entry : searchIndex()) {
            for (const QString *text : { &entry.city, &entry.country, &entry.identifier })
                length = std::max(length, text->size());
            for (const QString &alias : entry.aliases)
                length = std::max(length, alias.size());
        }
        return length;
    }();
    return longest;
}

struct Match
{
    const IndexedEntry *indexed;
    bool aliasEqualsQuery;
    bool cityStartsWithQuery;
};

} // namespace

QList<CityTimezone> searchCatalogue(const QString &query)
{
    // Normalising a long run of combining marks takes time that grows with its square. Composition joins
    // at most four code units into one, so a query over four times the longest searchable text cannot
    // match anything and is not normalised at all.
    if (query.isEmpty() || query.size() > 4 * longestSearchableText())
        return {};
    const QString q = searchForm(query);

    QList<Match> matches;
    for (const IndexedEntry &indexed : searchIndex()) {
        const bool aliasMatch = std::any_of(indexed.aliases.cbegin(), indexed.aliases.cend(),
            [&](const QString &alias) { return containsWhole(alias, q); });
        if (!aliasMatch && !containsWhole(indexed.city, q) && !containsWhole(indexed.country, q)
            && !containsWhole(indexed.identifier, q))
            continue;
        matches.append({ &indexed, indexed.aliases.contains(q), startsWithWhole(indexed.city, q) });
    }

    std::sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
        if (a.aliasEqualsQuery != b.aliasEqualsQuery)
            return a.aliasEqualsQuery;
        if (a.cityStartsWithQuery != b.cityStartsWithQuery)
            return a.cityStartsWithQuery;
        return a.indexed->nameRank < b.indexed->nameRank;
    });

    QList<CityTimezone> results;
    results.reserve(matches.size());
    for (const Match &match : matches)
        results.append(*match.indexed->entry);
    return results;
}
