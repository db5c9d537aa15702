/*
 * Keeps the state behind the views: the saved cities, one time offset shared by their rows, the
 * search and the stored settings. Setters compare before they write, so a signal means a real
 * change. The displayed instant is worked out anew whenever the time or the offset changes, and
 * the row labels are formatted from it. A typed query waits in a timer until performSearch fills
 * two result lists that share one row numbering; adding a row saves the city and clears the
 * search. Changed settings go to the store, whose written signal comes back to set or clear the
 * error text. createInstance has to run before instance.
 */
#include "TimezoneManager.h"

#include "CityCatalogue.h"
#include "Clock.h"
#include "Gazetteer.h"
#include "SavedTimezoneJson.h"
#include "SettingsFile.h"
#include "SettingsStore.h"
#include "TimeZones.h"
#include "TypedTime.h"
#include "ZoneSearch.h"
#include "model/HapticManager.h"
#include "model/HotkeyManager.h"
#include "model/LoginItem.h"
#include "model/SystemLog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

// The initialisers run in the order the header declares the members: m_displayDate copies
// m_currentTime, which is right because the offset starts at 0. m_scheduling receives the manager
// before this body has run, so the list and the settings are not loaded yet at that point.
TimezoneManager::TimezoneManager(
    SettingsStore *settings, const Clock *clock, LoginItem *loginItem, const QLocale &locale, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(clock)
    , m_loginItem(loginItem)
    , m_labels(locale)
    , m_currentTime(clock->now())
    , m_displayDate(m_currentTime)
    , m_scheduling(*this, settings)
    , m_timer(this)
    , m_searchDebounce(this)
{
    m_timer.setObjectName(u"clockTimer"_s);
    connect(m_settings, &SettingsStore::written, this, &TimezoneManager::reportSettingsWritten);
    m_searchDebounce.setObjectName(u"searchDebounce"_s);

    // The order matters: adding the local city first would find an empty list and hand a one-city
    // list to the settings in place of the stored one. The written signal is connected above, so a
    // failure of that first save is reported too.
    loadTimezones();
    addLocalTimezoneIfEmpty();
    loadSettings();
    HapticManager::shared().setEnabled(m_enableHapticFeedback);
    // A portal refuses the combination after its registration, when the user has answered.
    HotkeyManager::shared().onRefused = [self = QPointer<TimezoneManager>(this)] {
        // The callback sits in a shared object that can outlast this manager; the QPointer turns
        // null when the manager is destroyed.
        if (self)
            self->updateHotkeyRefused();
    };
    startClock();
    setupSearchDebounce();
}

void TimezoneManager::syncSettings()
{
    m_settings->save();
}

// Only a change of state gets past the comparison: a good write with no message standing, or a
// failed write with one already shown, returns at once. Ten failures in a row therefore give one
// log line and one signal.
void TimezoneManager::reportSettingsWritten(bool whole)
{
    // The message says what is true now: it goes with the first write that reaches the disk (a failed
    // one is tried again with the next), and comes back when a later one fails. Meanwhile the changes
    // stay in memory.
    if (whole == m_settingsSaveError.isEmpty())
        return;
    if (!whole) {
        // The log says it in English, once each time saving stops working.
        systemLog(u"Changes cannot be saved to %1."_s.arg(m_settings->fileName()));
        m_settingsSaveError = tr("Changes cannot be saved to %1.").arg(m_settings->fileName());
    } else {
        m_settingsSaveError.clear();
    }
    Q_EMIT settingsSaveErrorChanged();
}

TimezoneManager::~TimezoneManager()
{
    m_timer.stop();
}

namespace {
TimezoneManager *processInstance = nullptr;
}

// To be called once, with the application object already created, because the final sync hangs on
// its aboutToQuit signal.
TimezoneManager &TimezoneManager::createInstance(LoginItem *loginItem)
{
    Q_ASSERT(!processInstance);
    static SystemClock clock;
    // Before it is read: a file in another encoding would be read as empty and written over.
    const QString path = settingsFilePath();
    keepUnreadableSettingsAside(path, clock.now());
    // A static local, so the lambda below can use it without a capture.
    static SettingsStore *settings = new SettingsStore(path);
    // Lives until the process ends, like everything that refers to it.
    processInstance = new TimezoneManager(settings, &clock, loginItem, QLocale::system());
    // The last changes reach the disk before the program ends.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { settings->sync(); });
    return *processInstance;
}

TimezoneManager &TimezoneManager::instance()
{
    Q_ASSERT(processInstance);
    return *processInstance;
}

// published fields

void TimezoneManager::setSliderOffset(double offset)
{
    writeSliderOffset(offset, false);
}

void TimezoneManager::writeSliderOffset(double offset, bool animated)
{
    // NaN would pass through std::clamp and differ from itself in the comparison below, so it
    // would be stored and signalled on each call.
    if (std::isnan(offset))
        return;
    offset = std::clamp(offset, -maxOffset, maxOffset);
    // The flag counts as part of the value, since both properties share one signal. Going to 0
    // with animation after a drag that ended at 0 still signals. The clamp comes first: 90000
    // becomes 86400, and a second 90000 changes nothing.
    if (offset == m_sliderOffset && animated == m_sliderOffsetAnimated)
        return;
    m_sliderOffset = offset;
    m_sliderOffsetAnimated = animated;
    // Done before the signal, so that labels read in answer to it already use the new instant. The
    // leading :: picks the free function over the member of the same name.
    m_displayDate = ::displayDate(m_currentTime, m_sliderOffset);
    Q_EMIT sliderOffsetChanged();
}

void TimezoneManager::setSearchQuery(const QString &query)
{
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
    // Starting a running timer restarts it, so only a pause in typing runs the search: changes at
    // 0, 100 and 200 ms give one search at about 350 ms.
    m_searchDebounce.start();
}

void TimezoneManager::setCurrentTime(const QDateTime &time)
{
    if (!time.isValid() || time == m_currentTime)
        return;
    m_currentTime = time;
    m_displayDate = ::displayDate(m_currentTime, m_sliderOffset);
    Q_EMIT currentTimeChanged();
}

void TimezoneManager::setShowSettings(bool show)
{
    if (show == m_showSettings)
        return;
    m_showSettings = show;
    // The card shows the combination the desktop holds, should the user have changed it there.
    if (show)
        followDesktopHotkey();
    // Sent after the hotkey has been brought up to date, so whatever opens on this signal reads
    // the current combination.
    Q_EMIT showSettingsChanged();
}

void TimezoneManager::setEditTimeText(const QString &text)
{
    if (text == m_editTimeText)
        return;
    m_editTimeText = text;
    Q_EMIT editTimeTextChanged();
}

void TimezoneManager::setSavedTimezones(const QList<SavedTimezone> &zones)
{
    if (zones == m_savedTimezones)
        return;
    m_savedTimezones = zones;
    Q_EMIT savedTimezonesChanged();
}

// One signal covers both lists. The chosen row is a position in them, so it is dropped when either
// changes; an identical result keeps the choice.
void TimezoneManager::setSearchResults(const QList<CityTimezone> &results, const QList<CityTimezone> &places)
{
    if (results == m_searchResults && places == m_placeResults)
        return;
    m_searchResults = results;
    m_placeResults = places;
    setSearchSelection(-1);
    Q_EMIT searchResultsChanged();
}

void TimezoneManager::setSearchSelection(int row)
{
    if (row == m_searchSelection)
        return;
    m_searchSelection = row;
    Q_EMIT searchSelectionChanged();
}

void TimezoneManager::setEditingTimezoneId(std::optional<QUuid> id)
{
    if (id == m_editingTimezoneId)
        return;
    m_editingTimezoneId = id;
    Q_EMIT editingTimezoneIdChanged();
}

QVariant TimezoneManager::hotkeyKeyCodeValue() const
{
    return m_hotkeyKeyCode ? QVariant(*m_hotkeyKeyCode) : QVariant();
}

QString TimezoneManager::editingTimezoneIdText() const
{
    return m_editingTimezoneId ? m_editingTimezoneId->toString(QUuid::WithoutBraces).toUpper() : QString();
}

// the saved list

void TimezoneManager::loadTimezones()
{
    const QVariant stored = m_settings->value(userDefaultsKey);
    if (!stored.isValid())
        return;
    // Without a value after both branches means unreadable, be it a failed decoding or a stored
    // value of another type. An empty list that was decoded is still a value and is accepted.
    std::optional<QList<SavedTimezone>> zones;
    if (stored.typeId() == QMetaType::QByteArray)
        zones = decodeSavedTimezones(stored.toByteArray());
    else if (stored.typeId() == QMetaType::QString)
        zones = decodeSavedTimezones(stored.toString().toUtf8());
    if (!zones) {
        // The list starts afresh, but the user's cities are kept where they can still be recovered.
        m_settings->setValue(unreadableTimezonesKey, stored);
        systemLog(u"The saved city list could not be read; it was kept under %1 and a new list begins."_s.arg(
            unreadableTimezonesKey));
        // m_timezonesInSettings stays as it was, empty during construction. The list that
        // addLocalTimezoneIfEmpty then makes differs from it and so replaces the unreadable value.
        return;
    }
    setSavedTimezones(*zones);
    // What was just read counts as already handed over, so a save without changes does not encode
    // it again.
    m_timezonesInSettings = m_savedTimezones;
}

void TimezoneManager::saveTimezones()
{
    // The JSON of a long list takes a while: it is made on the settings' writing thread.
    if (m_savedTimezones != m_timezonesInSettings) {
        m_timezonesInSettings = m_savedTimezones;
        // The lambda holds its own copy of the list, because it runs later and on another thread
        // while m_savedTimezones may go on changing. Implicit sharing keeps the copy cheap.
        m_settings->setValueMadeWhenWritten(
            userDefaultsKey, [zones = m_savedTimezones] { return QVariant(encodeSavedTimezones(zones)); });
    }
    syncSettings();
}

void TimezoneManager::addLocalTimezoneIfEmpty()
{
    if (!m_savedTimezones.isEmpty())
        return;
    const QString identifier = QString::fromUtf8(m_clock->localZoneId());
    const QList<CityTimezone> &catalogue = cityCatalogue();
    const auto entry = std::find_if(catalogue.cbegin(), catalogue.cend(),
        [&](const CityTimezone &city) { return city.timezoneIdentifier == identifier; });

    QString cityName;
    QString countryCode;
    if (entry != catalogue.cend()) {
        cityName = entry->city;
        countryCode = entry->countryCode;
    } else {
        // The last part of the identifier serves as the name: "America/New_York" gives "New York".
        // Without a slash lastIndexOf returns -1, the start becomes 0 and "UTC" stays whole.
        cityName = identifier.mid(identifier.lastIndexOf(u'/') + 1).replace(u'_', u' ');
        // The identifier carries no country, so the territory of the user's locale is taken.
        countryCode = QLocale::territoryToCode(m_labels.locale().territory());
        if (countryCode.isEmpty())
            countryCode = u"UN"_s;
    }
    setSavedTimezones({ SavedTimezone { QUuid::createUuid(), identifier, cityName, countryCode, 0 } });
    saveTimezones();
}

void TimezoneManager::addTimezone(const CityTimezone &city)
{
    QList<SavedTimezone> zones = m_savedTimezones;
    // The size is read before the append, so the new city gets the next free position: with three
    // saved, order 3.
    zones.append({ QUuid::createUuid(), city.timezoneIdentifier, city.city, city.countryCode, zones.size() });
    setSavedTimezones(zones);
    saveTimezones();
    // Has to stay last: city may refer to an element of m_searchResults or m_placeResults, and
    // this call empties both.
    clearSearch();
}

// An unknown id leaves the list unchanged and sends no signal. Removing the last city leaves the
// list empty; the local one is added again when a manager is next constructed.
void TimezoneManager::removeTimezone(const QUuid &id)
{
    QList<SavedTimezone> zones = m_savedTimezones;
    zones.removeIf([&](const SavedTimezone &zone) { return zone.id == id; });
    setSavedTimezones(zones);
    renumberOrders();
    // A removed city's own name goes with it.
    m_scheduling.forgetName(id);
    saveTimezones();
}

// Makes each order equal to the position in the list: after the middle of three is removed, 0 and
// 2 become 0 and 1. That is a second change with its own signal, and it is not saved here, so the
// caller saves afterwards.
void TimezoneManager::renumberOrders()
{
    QList<SavedTimezone> zones = m_savedTimezones;
    for (qsizetype i = 0; i < zones.size(); ++i)
        zones[i].order = i;
    setSavedTimezones(zones);
}

// search

void TimezoneManager::setupSearchDebounce()
{
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(searchDebounce);
    // The query is read when the timer fires, not when it starts, so the search uses the latest
    // text.
    connect(&m_searchDebounce, &QTimer::timeout, this, [this] { performSearch(m_searchQuery); });
    // The query current at start (empty) is processed once, like every later one.
    m_searchDebounce.start();
}

void TimezoneManager::performSearch(const QString &query)
{
    if (query.isEmpty()) {
        setSearchResults({});
        m_scheduling.followSearch(query);
        return;
    }
    QSet<QString> savedNames;
    for (const SavedTimezone &zone : m_savedTimezones)
        savedNames.insert(zone.cityName);
    QList<CityTimezone> results = searchCatalogue(query);
    // Saved cities are left out by name alone, whatever their zone. This comes before
    // searchPlaces, which takes the remaining results as the names not to repeat.
    results.removeIf([&](const CityTimezone &city) { return savedNames.contains(city.city); });
    setSearchResults(results, searchPlaces(query, results));
    m_scheduling.followSearch(query);
}

QList<CityTimezone> TimezoneManager::searchPlaces(const QString &query, const QList<CityTimezone> &catalogueResults)
{
    if (!m_gazetteer || query.size() < GazetteerIndex::minimumQueryLength)
        return {};
    // Without an index the search goes on with catalogue results only; the indexBuilt connection
    // made in setGazetteer repeats it later.
    const GazetteerIndex *index = m_gazetteer->index();
    if (!index)
        return {};
    // Neither a catalogue city shown above nor a saved city again.
    QList<NamedZone> excluded;
    // Takes in all the catalogue matches, also those beyond the rows that are shown.
    for (const CityTimezone &city : catalogueResults)
        excluded.append({ city.city, city.timezoneIdentifier });
    for (const SavedTimezone &zone : m_savedTimezones)
        excluded.append({ zone.cityName, zone.identifier });
    QList<CityTimezone> places;
    for (const GazetteerPlace &place : index->search(query, shownPlaceResults, excluded)) {
        // A division named like the place itself would only repeat it, so such a place, or one
        // without a division, shows the country alone.
        const QString where = place.division.isEmpty() || place.division == place.name
            ? place.country
            : QCoreApplication::translate("Search", "%1, %2").arg(place.division, place.country);
        places.append({ {}, place.name, where, place.countryCode, place.timezoneIdentifier, {} });
    }
    return places;
}

void TimezoneManager::setGazetteer(Gazetteer *gazetteer)
{
    // Dropping the old connections keeps a former gazetteer from repeating searches, and keeps a
    // second call with the same one from connecting twice. Null is accepted and turns places off;
    // results already listed stay until the next search.
    if (m_gazetteer)
        disconnect(m_gazetteer, nullptr, this, nullptr);
    m_gazetteer = gazetteer;
    // Searches made while the index was being built are made again with it.
    if (m_gazetteer) {
        connect(m_gazetteer, &Gazetteer::indexBuilt, this, [this] {
            if (!m_searchQuery.isEmpty())
                performSearch(m_searchQuery);
        });
    }
}

const GazetteerIndex *TimezoneManager::gazetteerIndex() const
{
    return m_gazetteer ? m_gazetteer->builtIndex() : nullptr;
}

void TimezoneManager::clearSearch()
{
    // If the text changes, this also starts the debounce timer. The two calls below clear the
    // results at once instead of after the pause, and the later run with an empty query finds
    // nothing left to change.
    setSearchQuery(QString());
    setSearchResults({});
    m_scheduling.followSearch({});
}

// labels

void TimezoneManager::setHourCycle(HourCycle cycle)
{
    if (cycle == m_labels.hourCycle())
        return;
    // Replaced before anyone is told, so that texts made in answer to the signal already use the
    // new cycle.
    m_labels = ZoneLabelFormatter(m_labels.locale(), cycle);
    Q_EMIT timeFormatChanged();
    m_scheduling.followTimeFormat();
}

QString TimezoneManager::formattedTime(const SavedTimezone &zone) const
{
    return m_labels.formattedTime(zone.identifier, displayDate());
}

std::optional<QString> TimezoneManager::dayLabel(const SavedTimezone &zone) const
{
    return m_labels.dayLabel(zone.identifier, displayDate(), m_clock->localZone());
}

QString TimezoneManager::offsetLabel(const SavedTimezone &zone) const
{
    return ZoneLabelFormatter::offsetLabel(zone.identifier, displayDate(), m_clock->localZone());
}

HourCategory TimezoneManager::hourCategory(const SavedTimezone &zone) const
{
    const QTimeZone timeZone = timeZoneForIdentifier(zone.identifier);
    // An identifier that yields no valid zone has no hour to judge, so the row falls back to
    // sleeping.
    if (!timeZone.isValid())
        return HourCategory::sleeping;
    return hourCategoryForHour(hourInZone(displayDate(), timeZone));
}

// typed times

void TimezoneManager::beginTimeEdit(const QUuid &id)
{
    // Cleared before the id is set, so a field that opens on the id's signal starts empty and not
    // with the text of the last edit.
    setEditTimeText(QString());
    setEditingTimezoneId(id);
}

// A rejected text leaves the editor open with the text in it, because applyTypedTime clears the
// editing id only after accepting.
void TimezoneManager::commitTimeEdit(const SavedTimezone &zone)
{
    applyTypedTime(m_editTimeText, zone.identifier);
}

void TimezoneManager::cancelTimeEdit()
{
    setEditingTimezoneId(std::nullopt);
}

bool TimezoneManager::applyTypedTime(const QString &text, const QString &identifier)
{
    // Measured from the current time, not from the displayed instant, because writeSliderOffset
    // replaces the offset. A typed time thus means the same wherever the slider stands.
    const std::optional<double> offset
        = offsetForTypedTime(text, timeZoneForIdentifier(identifier), m_currentTime);
    if (!offset)
        return false;
    writeSliderOffset(*offset, true);
    setEditingTimezoneId(std::nullopt);
    return true;
}

void TimezoneManager::resetOffset()
{
    writeSliderOffset(0, true);
}

void TimezoneManager::showOffset(double offset)
{
    writeSliderOffset(offset, true);
}

// clock

void TimezoneManager::startClock()
{
    m_timer.setInterval(clockInterval);
    // A coarse timer may be off by 5 percent, which is 3 seconds in this one-minute interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    // The refresh is queued, so it never runs inside the timer's own dispatch.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        QMetaObject::invokeMethod(this, &TimezoneManager::refreshCurrentTime, Qt::QueuedConnection);
    });
    m_timer.start();
    refreshCurrentTime();
}

QDateTime TimezoneManager::presentInstant() const
{
    return m_clock->now();
}

QTimeZone TimezoneManager::localZone() const
{
    return m_clock->localZone();
}

void TimezoneManager::finishPendingSearch()
{
    if (!m_searchDebounce.isActive())
        return;
    // Stopped first, or the same search would run a second time when the pause ends. Call this
    // before addFirstSearchResult, which takes the lists as they stand.
    m_searchDebounce.stop();
    performSearch(m_searchQuery);
}

void TimezoneManager::addFirstSearchResult()
{
    if (m_searchSelection >= 0)
        addSearchResultRow(m_searchSelection);
    else if (!m_searchResults.isEmpty())
        addTimezone(m_searchResults.first());
    else if (!m_placeResults.isEmpty())
        addTimezone(m_placeResults.first());
}

void TimezoneManager::addSearchResultRow(int row)
{
    // Rows are counted over what is shown, not over what was found. With 8 catalogue results and 3
    // places, rows 0 to 4 are catalogue cities, 5 to 7 are places 0 to 2, and row 8 or a negative
    // row adds nothing.
    const qsizetype catalogueRows = std::min<qsizetype>(m_searchResults.size(), shownSearchResults);
    if (row >= 0 && row < catalogueRows)
        addTimezone(m_searchResults.at(row));
    else if (row >= catalogueRows && row < catalogueRows + m_placeResults.size())
        addTimezone(m_placeResults.at(row - catalogueRows));
}

void TimezoneManager::moveSearchSelection(int step)
{
    const int rows = int(std::min<qsizetype>(m_searchResults.size(), shownSearchResults) + m_placeResults.size());
    if (rows == 0)
        return;
    // From no choice, Down takes the first row and Up the last; past either end there is no choice.
    const int next = m_searchSelection < 0 ? (step > 0 ? 0 : rows - 1) : m_searchSelection + step;
    // With 7 rows, Down from row 6 gives 7, which is out of range and becomes -1; one more Down
    // takes row 0.
    setSearchSelection(next >= 0 && next < rows ? next : -1);
}

void TimezoneManager::refreshCurrentTime()
{
    setCurrentTime(m_clock->now());
}

// settings

bool TimezoneManager::readBool(const QString &key, bool fallback) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The settings file holds text; anything that is not plainly a Boolean reads as the default.
    const QString text = value.toString().trimmed().toLower();
    // Case and surrounding spaces do not count: " TRUE " is true, while "yes" gives the fallback.
    if (text == u"true"_s || text == u"1"_s)
        return true;
    if (text == u"false"_s || text == u"0"_s)
        return false;
    return fallback;
}

std::optional<quint32> TimezoneManager::readUInt32(const QString &key) const
{
    bool ok = false;
    // Parsed as 64 bits so that a value outside the range is seen and not wrapped: "4294967296"
    // and "-1" both give no value. A missing key reads as empty text, which fails to parse as
    // well.
    const qlonglong value = m_settings->value(key).toString().trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > qlonglong(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return quint32(value);
}

void TimezoneManager::loadSettings()
{
    // These three fields are set without their signals, which suits a call from the constructor,
    // before a view can be listening.
    m_launchAtLogin = readBool(launchAtLoginKey, false);
    m_enableHapticFeedback = readBool(enableHapticFeedbackKey, true);
    m_highContrast = readBool(highContrastKey, false);
    if (m_settings->contains(hotkeyKeyCodeKey)) {
        // No stored modifiers means 0, a key on its own; modifiers that are present but unreadable
        // discard the key code too. The combination is only loaded here, and registerStoredHotkey
        // hands it to the system.
        const std::optional<quint32> keyCode = readUInt32(hotkeyKeyCodeKey);
        const std::optional<quint32> modifiers
            = m_settings->contains(hotkeyModifiersKey) ? readUInt32(hotkeyModifiersKey) : 0u;
        // A damaged value never becomes a combination the user did not record: no hotkey then.
        if (keyCode && modifiers)
            setHotkeyFields(keyCode, *modifiers);
    }
}

void TimezoneManager::setLaunchAtLogin(bool enabled)
{
    if (enabled != m_launchAtLogin) {
        m_launchAtLogin = enabled;
        Q_EMIT launchAtLoginChanged();
    }
    // Stored and registered even when the value is unchanged, so switching on again after a
    // refusal makes a new attempt. The wish is saved before the outcome is known.
    m_settings->setValue(launchAtLoginKey, enabled);
    syncSettings();
    QString error;
    const bool done = enabled ? m_loginItem->registerItem(&error) : m_loginItem->unregisterItem(&error);
    if (!done) {
        QTextStream(stdout) << "Failed to " << (enabled ? "register" : "unregister")
                            << " login item: " << error << Qt::endl;
    }
    // The switch stays on when the desktop refuses; the card says so where the user looks.
    const QString said
        = enabled && !done ? tr("Horalune could not be added to start at login: %1").arg(error) : QString();
    // A failed removal goes to standard output only: the text is then empty, which also clears the
    // message of an earlier refusal.
    if (said != m_launchAtLoginError) {
        m_launchAtLoginError = said;
        Q_EMIT launchAtLoginErrorChanged();
    }
}

void TimezoneManager::setHapticFeedback(bool enabled)
{
    if (enabled != m_enableHapticFeedback) {
        m_enableHapticFeedback = enabled;
        Q_EMIT enableHapticFeedbackChanged();
    }
    m_settings->setValue(enableHapticFeedbackKey, enabled);
    syncSettings();
    HapticManager::shared().setEnabled(enabled);
}

void TimezoneManager::toggleHighContrast()
{
    m_highContrast = !m_highContrast;
    Q_EMIT highContrastChanged();
    m_settings->setValue(highContrastKey, m_highContrast);
    syncSettings();
}

// The key code's signal goes out before the modifiers are written, so a listener that needs the
// pair has to follow both signals.
void TimezoneManager::setHotkeyFields(std::optional<quint32> keyCode, quint32 modifiers)
{
    if (keyCode != m_hotkeyKeyCode) {
        m_hotkeyKeyCode = keyCode;
        Q_EMIT hotkeyKeyCodeChanged();
    }
    if (modifiers != m_hotkeyModifiers) {
        m_hotkeyModifiers = modifiers;
        Q_EMIT hotkeyModifiersChanged();
    }
}

void TimezoneManager::setHotkey(quint32 keyCode, quint32 modifiers)
{
    setHotkeyFields(keyCode, modifiers);
    m_settings->setValue(hotkeyKeyCodeKey, keyCode);
    m_settings->setValue(hotkeyModifiersKey, modifiers);
    syncSettings();
    HotkeyManager::shared().registerHotkey(keyCode, modifiers);
    // Read after the registration, whose outcome it reports; a refusal that comes later arrives
    // through onRefused. The combination stays stored either way.
    updateHotkeyRefused();
}

void TimezoneManager::registerStoredHotkey()
{
    if (m_hotkeyKeyCode)
        HotkeyManager::shared().registerHotkey(*m_hotkeyKeyCode, m_hotkeyModifiers);
    updateHotkeyRefused();
}

void TimezoneManager::updateHotkeyRefused()
{
    const bool refused = HotkeyManager::shared().isRefused();
    // std::exchange stores the new state and returns the old one, so the signal goes out only when
    // the two differ.
    if (std::exchange(m_hotkeyRefused, refused) != refused)
        Q_EMIT hotkeyRefusedChanged();
}

bool TimezoneManager::followDesktopHotkey()
{
    const std::optional<HotkeyCombination> stored
        = m_hotkeyKeyCode ? std::optional(HotkeyCombination { *m_hotkeyKeyCode, m_hotkeyModifiers }) : std::nullopt;
    // There are two levels of answer: no value means the desktop changed nothing, while a value
    // that is itself empty means it now holds no combination, and the stored one is cleared.
    const auto changed = HotkeyManager::shared().backend().changedByDesktop(stored);
    if (!changed)
        return false;
    if (*changed)
        setHotkey((*changed)->keyCode, (*changed)->modifiers);
    else
        clearHotkey();
    return true;
}

void TimezoneManager::clearHotkey()
{
    setHotkeyFields(std::nullopt, 0);
    // Removed and not set to 0, because loadSettings takes the presence of the key code as a
    // stored hotkey and would read 0 as a valid code.
    m_settings->remove(hotkeyKeyCodeKey);
    m_settings->remove(hotkeyModifiersKey);
    syncSettings();
    HotkeyManager::shared().unregisterHotkey();
    updateHotkeyRefused();
}
