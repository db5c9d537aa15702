/*
 * Adds to a TimezoneManager the user's own city names, the jump to a good hour, the shown moment
 * as text and the moment typed into the search field. Cities, clock, slider and search text are
 * read from the manager at each call; kept here are the names, the notice and the offered moment,
 * and a change to one of them is announced by its own signal. A typed moment is first offered
 * through followSearch and later accepted through acceptSearch or showMoment.
 */
#include "SchedulingAssistant.h"

#include "GoodHourFinder.h"
#include "MomentText.h"
#include "SettingsStore.h"
#include "TimezoneManager.h"
#include "ZoneDisplayOrder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The settings are read while the members are set up, so the pointer must not be null. From then
// on m_cityNames is the working copy, and storeCityNames writes it back.
SchedulingAssistant::SchedulingAssistant(TimezoneManager &manager, SettingsStore *settings)
    : m_manager(manager)
    , m_settings(settings)
    , m_cityNames(CityNames::decode(settings->value(cityNamesKey).toByteArray()))
{
    // Any move of the slider, this assistant's own included, ends what the notice said.
    connect(&m_manager, &TimezoneManager::sliderOffsetChanged, this, [this] { setGoodHourNotice({}); });
}

// the user's own names

QString SchedulingAssistant::displayName(const SavedTimezone &zone) const
{
    return m_cityNames.nameFor(zone.id, zone.cityName);
}

void SchedulingAssistant::renameTimezone(const QString &id, const QString &name)
{
    const QUuid uuid(id);
    const QList<SavedTimezone> &zones = m_manager.savedTimezones();
    const bool saved = std::any_of(
        zones.cbegin(), zones.cend(), [&](const SavedTimezone &zone) { return zone.id == uuid; });
    // An id that is not in the list never gets a name, and a rename that reports no change is
    // neither stored nor announced.
    if (!saved || !m_cityNames.rename(uuid, name))
        return;
    storeCityNames();
    m_manager.syncSettings();
}

// Returns whether there was a name to drop. Unlike renameTimezone, it does not call syncSettings()
// itself.
bool SchedulingAssistant::forgetName(const QUuid &id)
{
    if (!m_cityNames.remove(id))
        return false;
    storeCityNames();
    return true;
}

// Emits on each call, so it is called only after m_cityNames has reported a change.
void SchedulingAssistant::storeCityNames()
{
    if (m_cityNames.isEmpty())
        m_settings->remove(cityNamesKey);
    else
        m_settings->setValue(cityNamesKey, m_cityNames.encode());
    Q_EMIT cityNamesChanged();
}

QList<NamedZone> SchedulingAssistant::namedZones(const QList<SavedTimezone> &zones) const
{
    QList<NamedZone> named;
    for (const SavedTimezone &zone : zones)
        named.append({ displayName(zone), zone.identifier });
    return named;
}

// the next good hour

void SchedulingAssistant::showGoodHour(int direction)
{
    QStringList identifiers;
    for (const SavedTimezone &zone : m_manager.savedTimezones())
        identifiers.append(zone.identifier);
    const std::optional<GoodHour> found
        = findGoodHour(identifiers, m_manager.currentTime(), m_manager.sliderOffset(), direction);
    if (!found)
        return;
    // The move comes before the notice: moving the slider clears the notice, so one set earlier
    // would be lost at once.
    m_manager.showOffset(found->offset);
    if (!found->everyoneWorking) {
        const QTime local = m_manager.displayDate().toTimeZone(m_manager.localZone()).time();
        setGoodHourNotice(tr("No common working hour: best at %1").arg(m_manager.labels().timeText(local)));
    }
}

void SchedulingAssistant::setGoodHourNotice(const QString &notice)
{
    // While the slider is dragged, the first move clears the notice and signals; later ones find
    // it already empty and stop here.
    if (notice == m_goodHourNotice)
        return;
    m_goodHourNotice = notice;
    Q_EMIT goodHourNoticeChanged();
}

// the shown moment as text

QString SchedulingAssistant::momentText() const
{
    const QDateTime &shown = m_manager.displayDate();
    // The leading :: is needed: the plain name would find this member, which takes no arguments.
    // Sorting and text use the same instant.
    return ::momentText(
        namedZones(displayOrder(m_manager.savedTimezones(), shown)), shown, m_manager.labels());
}

void SchedulingAssistant::copyTimes() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(momentText());
}

// a typed moment

std::optional<Moment> SchedulingAssistant::momentFor(const QString &query) const
{
    // The cities go in under their shown names, so "15:00 Office" is read on the clock of a city
    // the user renamed to "Office".
    return parseMoment(query, m_manager.currentTime(), namedZones(m_manager.savedTimezones()), m_manager.labels(),
        m_manager.gazetteerIndex());
}

// Found cities and places take precedence over a moment, so the manager's result lists must
// already belong to this query when this is called.
void SchedulingAssistant::followSearch(const QString &query)
{
    const bool results = !m_manager.searchResults().isEmpty() || !m_manager.placeResults().isEmpty();
    setMoment(query.isEmpty() || results ? std::nullopt : momentFor(query));
}

// The offered line contains a formatted time, so it is built anew from the search text; where
// nothing is offered, nothing appears.
void SchedulingAssistant::followTimeFormat()
{
    if (m_moment)
        setMoment(momentFor(m_manager.searchQuery()));
}

void SchedulingAssistant::acceptSearch()
{
    // Must come first, so that the lists tested below are those of a finished search.
    m_manager.finishPendingSearch();
    if (!m_manager.searchResults().isEmpty() || !m_manager.placeResults().isEmpty())
        m_manager.addFirstSearchResult();
    else
        showMoment();
}

bool SchedulingAssistant::showMoment()
{
    if (!m_moment)
        return false;
    // Read again: the clock may have moved on since the line was offered.
    const std::optional<Moment> moment = momentFor(m_manager.searchQuery());
    // A moment out of reach still has a line saying so, but accepting it leaves both the search
    // text and the slider as they were.
    if (!moment || !moment->inRange)
        return false;
    const double offset = moment->offset;
    m_manager.clearSearch();
    m_manager.showOffset(offset);
    return true;
}

void SchedulingAssistant::setMoment(const std::optional<Moment> &moment)
{
    // Signals follow the line's text, not the moment: a new offset under the same text is stored
    // silently. The old text has to be taken before m_moment is replaced.
    const QString before = momentSuggestion();
    m_moment = moment;
    if (momentSuggestion() != before)
        Q_EMIT momentSuggestionChanged();
}
