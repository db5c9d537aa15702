#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUuid>

// The user's own names for saved cities ("Office", "Mum"), by the saved entry's id. Stored apart from
// the saved list, whose form stays as it is, as a JSON object {"<id>": "<name>"}.
class CityNames
{
public:
    // The name for the entry, or the given catalogue name when it has none.
    QString nameFor(const QUuid &id, const QString &catalogueName) const;
    bool contains(const QUuid &id) const { return m_names.contains(id); }
    // An empty (or blank) name restores the catalogue name. Returns whether anything changed.
    bool rename(const QUuid &id, const QString &name);
    bool remove(const QUuid &id) { return m_names.remove(id) > 0; }
    bool isEmpty() const { return m_names.isEmpty(); }

    QByteArray encode() const;
    // Anything unreadable is left out, entry by entry; a damaged document gives no names.
    static CityNames decode(const QByteArray &json);

    bool operator==(const CityNames &) const = default;

private:
    QHash<QUuid, QString> m_names;
};
