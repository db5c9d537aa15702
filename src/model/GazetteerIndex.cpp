#include "GazetteerIndex.h"

#include "NameCleaning.h"
#include "SearchText.h"
#include "ZoneLinks.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A zone of the tz database by its name's form ("Europe/Kyiv", "UTC", "Etc/GMT+5"): what the helper passes
// on from elsewhere may be a POSIX rule ("EST5EDT,M3.2.0,M11.1.0"), which Qt would read as a zone of its
// own, or a path.
bool isZoneName(const QString &identifier)
{
    static const QRegularExpression form(u"^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+)*$"_s);
    return identifier.size() <= 64 && form.match(identifier).hasMatch();
}

// Between the folded names; never part of a name (a control character), nor of a query that can match.
constexpr QChar separator = QChar(0x0001);

QString currentZoneName(const QString &identifier)
{
    const QString target = zoneLinkTarget(identifier);
    return target.isEmpty() ? identifier : target;
}

// Interns a text into a table, so that thousands of places share one copy of each division, country and
// zone.
template<typename Table, typename Value>
quint32 intern(Table &table, QHash<QString, quint32> &seen, const QString &key, Value &&value)
{
    const auto found = seen.constFind(key);
    if (found != seen.cend())
        return *found;
    const quint32 index = quint32(table.size());
    table.append(std::forward<Value>(value));
    seen.insert(key, index);
    return index;
}

} // namespace

GazetteerIndex GazetteerIndex::build(const GazetteerReader &read)
{
    GazetteerIndex index;
    QHash<QString, quint32> divisions;
    QHash<QString, quint32> countries;
    QHash<QString, quint32> zones;
    const auto appendFolded = [&index](const QString &name, quint32 entry) {
        const QString folded = searchForm(name);
        index.m_foldedStarts.push_back(quint32(index.m_folded.size() + 1));
        index.m_foldedEntries.push_back(entry);
        index.m_folded.append(separator);
        index.m_folded.append(folded);
        index.m_longestName = std::max(index.m_longestName, folded.size());
        return folded;
    };
    const auto appendName = [&index](const QString &name) {
        const quint32 start = quint32(index.m_names.size());
        index.m_names.append(name);
        return std::pair { start, quint32(name.size()) };
    };

    read([&](const GazetteerPlace &given) {
        GazetteerPlace place = given;
        place.name = cleanedName(given.name);
        place.originalName = cleanedName(given.originalName);
        place.division = cleanedName(given.division, 2 * maxNameLength);
        place.country = cleanedName(given.country, 2 * maxNameLength);
        // A place without a name or a zone of the tz database cannot be shown or kept.
        if (place.name.isEmpty() || !isZoneName(place.timezoneIdentifier))
            return;
        const quint32 entry = quint32(index.m_entries.size());
        Entry packed {};
        std::tie(packed.nameStart, packed.nameLength) = appendName(place.name);
        const QString folded = appendFolded(place.name, entry);
        if (!place.originalName.isEmpty() && place.originalName != place.name) {
            std::tie(packed.originalStart, packed.originalLength) = appendName(place.originalName);
            if (searchForm(place.originalName) != folded)
                appendFolded(place.originalName, entry);
        }
        packed.division = intern(index.m_divisions, divisions, place.division, place.division);
        packed.country = intern(index.m_countries, countries, place.countryCode + u'\n' + place.country,
            Country { place.country, place.countryCode });
        const QString zone = currentZoneName(place.timezoneIdentifier);
        packed.zone = intern(index.m_zones, zones, zone, zone);
        packed.population = place.population;
        index.m_entries.push_back(packed);
    });
    index.m_folded.append(separator);
    index.m_folded.squeeze();
    index.m_names.squeeze();
    index.m_foldedStarts.shrink_to_fit();
    index.m_foldedEntries.shrink_to_fit();
    index.m_entries.shrink_to_fit();
    return index;
}

GazetteerPlace GazetteerIndex::place(quint32 entry) const
{
    const Entry &packed = m_entries[entry];
    const Country &country = m_countries.at(packed.country);
    return GazetteerPlace {
        m_names.mid(packed.nameStart, packed.nameLength),
        m_names.mid(packed.originalStart, packed.originalLength),
        m_divisions.at(packed.division),
        country.name,
        country.code,
        m_zones.at(packed.zone),
        packed.population,
    };
}

std::pair<quint32, qsizetype> GazetteerIndex::ownerOf(qsizetype position) const
{
    const auto after = std::upper_bound(m_foldedStarts.cbegin(), m_foldedStarts.cend(), quint32(position));
    const auto name = std::prev(after) - m_foldedStarts.cbegin();
    return { m_foldedEntries[name], m_foldedStarts[name] };
}

bool GazetteerIndex::isExcluded(quint32 entry, const QList<NamedZone> &excluded) const
{
    const Entry &packed = m_entries[entry];
    const QString &zone = m_zones.at(packed.zone);
    for (const NamedZone &other : excluded) {
        if (other.identifier != zone)
            continue;
        if (searchForm(m_names.mid(packed.nameStart, packed.nameLength)) == other.name
            || (packed.originalLength > 0
                && searchForm(m_names.mid(packed.originalStart, packed.originalLength)) == other.name))
            return true;
    }
    return false;
}

QList<GazetteerPlace> GazetteerIndex::search(const QString &query, qsizetype limit, const QList<NamedZone> &excluded) const
{
    // Composition joins at most four code units into one: a query over four times the longest name
    // cannot match and is not normalised at all (its cost grows with the square of a run of marks).
    if (query.size() < minimumQueryLength || query.size() > 4 * m_longestName || limit <= 0)
        return {};
    const QString q = searchForm(query);
    if (q.size() < minimumQueryLength || q.contains(separator))
        return {};

    // Each entry once, remembering whether one of its names begins with the query.
    enum : quint8 { NotFound, Contains, BeginsWith };
    std::vector<quint8> found(m_entries.size(), NotFound);
    std::vector<quint32> matches;
    const QStringView folded(m_folded);
    for (qsizetype at = folded.indexOf(q); at >= 0; at = folded.indexOf(q, at + 1)) {
        if (!isMatchBoundary(folded, at) || !isMatchBoundary(folded, at + q.size()))
            continue;
        const auto [entry, nameStart] = ownerOf(at);
        if (found[entry] == NotFound)
            matches.push_back(entry);
        found[entry] = std::max<quint8>(found[entry], at == nameStart ? BeginsWith : Contains);
    }

    const auto better = [&](quint32 a, quint32 b) {
        if (found[a] != found[b])
            return found[a] > found[b];
        if (m_entries[a].population != m_entries[b].population)
            return m_entries[a].population > m_entries[b].population;
        return a < b;
    };
    QList<NamedZone> foldedExcluded;
    for (const NamedZone &zone : excluded)
        foldedExcluded.append({ searchForm(zone.name), currentZoneName(zone.identifier) });

    // Only the best few are ordered; more of them when the excluded ones leave too few.
    QList<GazetteerPlace> results;
    for (qsizetype ranked = std::min<qsizetype>(limit + excluded.size(), qsizetype(matches.size()));;
         ranked = std::min<qsizetype>(2 * ranked, qsizetype(matches.size()))) {
        std::partial_sort(matches.begin(), matches.begin() + ranked, matches.end(), better);
        results.clear();
        for (qsizetype i = 0; i < ranked && results.size() < limit; ++i) {
            if (!isExcluded(matches[i], foldedExcluded))
                results.append(place(matches[i]));
        }
        if (results.size() == limit || ranked == qsizetype(matches.size()))
            return results;
    }
}

std::optional<GazetteerPlace> GazetteerIndex::biggestNamed(const QString &name) const
{
    if (name.isEmpty() || name.size() > 4 * m_longestName)
        return std::nullopt;
    const QString q = searchForm(name);
    if (q.contains(separator))
        return std::nullopt;
    const QString whole = separator + q + separator;
    std::optional<quint32> biggest;
    const QStringView folded(m_folded);
    for (qsizetype at = folded.indexOf(whole); at >= 0; at = folded.indexOf(whole, at + 1)) {
        const quint32 entry = ownerOf(at + 1).first;
        if (!biggest || m_entries[entry].population > m_entries[*biggest].population)
            biggest = entry;
    }
    if (!biggest)
        return std::nullopt;
    return place(*biggest);
}
