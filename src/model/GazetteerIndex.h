#pragma once

#include "GazetteerPlace.h"
#include "NamedZone.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The gazetteer's places in a form that a keystroke can search: every name folded once into one text,
// the rest of each place packed beside it. Read once from the gazetteer and never changed.
class GazetteerIndex
{
public:
    // Shorter queries search the catalogue only.
    static constexpr qsizetype minimumQueryLength = 2;

    // Former zone names are kept under their current name ("Europe/Kiev" as "Europe/Kyiv").
    static GazetteerIndex build(const GazetteerReader &read);

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // Up to `limit` places with a name (in the user's language or the gazetteer's own) containing the
    // query, folded as the catalogue folds it: those whose name begins with it first, then the bigger.
    // A place named as one of `excluded` in the same zone is left out (a catalogue result, a saved city).
    QList<GazetteerPlace> search(const QString &query, qsizetype limit, const QList<NamedZone> &excluded = {}) const;

    // The biggest place with exactly this name, folded as the search folds it.
    std::optional<GazetteerPlace> biggestNamed(const QString &name) const;

private:
    struct Entry
    {
        quint32 nameStart;
        quint32 nameLength;
        quint32 originalStart;
        quint32 originalLength;
        quint32 division;
        quint32 country;
        quint32 zone;
        quint32 population;
    };
    struct Country
    {
        QString name;
        QString code;
    };

    GazetteerPlace place(quint32 entry) const;
    // The entry a position of the folded text belongs to, and where that name starts.
    std::pair<quint32, qsizetype> ownerOf(qsizetype position) const;
    // `excluded` with folded names and current zone names.
    bool isExcluded(quint32 entry, const QList<NamedZone> &excluded) const;

    QString m_names; // every shown and original name, one after the other
    // Every folded name, each after a separator (and the last one before one): "\1name\1other\1".
    QString m_folded;
    std::vector<quint32> m_foldedStarts; // where each folded name starts, ascending
    std::vector<quint32> m_foldedEntries; // the entry of each folded name
    std::vector<Entry> m_entries;
    QStringList m_divisions;
    QList<Country> m_countries;
    QStringList m_zones;
    qsizetype m_longestName = 0;
};
