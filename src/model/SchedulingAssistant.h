#pragma once

#include "CityNames.h"
#include "MomentParser.h"
#include "NamedZone.h"
#include "SavedTimezone.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

class SettingsStore;
class TimezoneManager;

// The help for scheduling beside the manager's own fields: the user's own names for saved cities,
// "Next good hour" and its notice, the moment a query names ("9am Tokyo") and the shown moment as text
// for an invitation. It reads the manager's list, clock and slider, and moves the slider through it.
class SchedulingAssistant : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The manager owns its scheduling help.")
    // Set when "Next good hour" found no hour at which everyone works; cleared by the next move.
    Q_PROPERTY(QString goodHourNotice READ goodHourNotice NOTIFY goodHourNoticeChanged)
    // The one line a moment typed into the search field offers ("Show 3:00 PM in Tokyo"); empty when the
    // query is no moment or matches a city.
    Q_PROPERTY(QString momentSuggestion READ momentSuggestion NOTIFY momentSuggestionChanged)
    // Whether the offered line can be shown (it lies within a day), rather than saying why not.
    Q_PROPERTY(bool momentShowable READ momentShowable NOTIFY momentSuggestionChanged)

public:
    // The user's own names of saved cities, by the entry's id.
    static inline const QString cityNamesKey = QStringLiteral("CityNames");

    // Both must outlive the assistant; the manager owns it.
    SchedulingAssistant(TimezoneManager &manager, SettingsStore *settings);

    QString goodHourNotice() const { return m_goodHourNotice; }
    QString momentSuggestion() const { return m_moment ? m_moment->label : QString(); }
    bool momentShowable() const { return m_moment && m_moment->inRange; }

    // The name a saved city shows: the user's own, or the catalogue's.
    QString displayName(const SavedTimezone &zone) const;
    const CityNames &cityNames() const { return m_cityNames; }
    // An empty name restores the catalogue's.
    Q_INVOKABLE void renameTimezone(const QString &id, const QString &name);
    // A removed city's own name goes with it; whether it had one (the caller saves the settings).
    bool forgetName(const QUuid &id);

    // Moves the slider, animated, to the next (direction > 0) or previous whole or half hour at which
    // every saved city works, or else the one with the fewest asleep (and says so).
    Q_INVOKABLE void showGoodHour(int direction);
    // The shown moment for an invitation; copyTimes puts it on the clipboard.
    Q_INVOKABLE QString momentText() const;
    Q_INVOKABLE void copyTimes() const;
    // Return in the search field: adds the first result, or shows the typed moment.
    Q_INVOKABLE void acceptSearch();
    // Moves the slider to the typed moment and clears the search; false when there is none in range.
    Q_INVOKABLE bool showMoment();
    // The manager searched for the query (empty: the search was cleared): a moment is offered only for
    // text that finds no city.
    void followSearch(const QString &query);
    // The hour cycle changed: the offered line is said again in the new form.
    void followTimeFormat();

Q_SIGNALS:
    void goodHourNoticeChanged();
    void momentSuggestionChanged();
    void cityNamesChanged();

private:
    void storeCityNames();
    void setGoodHourNotice(const QString &notice);
    void setMoment(const std::optional<Moment> &moment);
    std::optional<Moment> momentFor(const QString &query) const;
    // The zones under the names they show.
    QList<NamedZone> namedZones(const QList<SavedTimezone> &zones) const;

    TimezoneManager &m_manager;
    SettingsStore *m_settings;
    CityNames m_cityNames;
    QString m_goodHourNotice;
    std::optional<Moment> m_moment;
};
