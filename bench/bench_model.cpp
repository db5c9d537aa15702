// The model's work on the hot paths: a search keystroke, the per-redraw work of a full list and the
// colours of the 48-hour bar. Run: build/bench/bench_model -median 15
#include "FixedClock.h"
#include "RecordingLoginItem.h"
#include "model/CityCatalogue.h"
#include "model/SettingsStore.h"
#include "model/TimezoneManager.h"
#include "model/WorkingHoursBarGeometry.h"
#include "model/ZoneDisplayOrder.h"
#include "model/ZoneSearch.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Thirty cities spread over the world's zones, as a heavy user might keep them.
QList<SavedTimezone> thirtyZones()
{
    QList<SavedTimezone> zones;
    const QList<CityTimezone> &catalogue = cityCatalogue();
    // The loop runs until the list is full, not until i reaches a limit; the modulo wraps i round
    // a catalogue shorter than 320 entries, as the thirtieth city is at i = 319.
    for (int i = 0; zones.size() < 30; i += 11) {
        const CityTimezone &city = catalogue.at(i % catalogue.size());
        zones.append(
            { QUuid::createUuid(), city.timezoneIdentifier, city.city, city.countryCode, zones.size() });
    }
    return zones;
}

} // namespace

// Qt Test runs initTestCase once before the benchmarks, and search once for each row of
// search_data. The redraw and bar benchmarks read the one manager set up there, so neither may
// change its list.
class BenchModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void redrawThirtyRows();
    void barSegments();
    void changeInALongList();

private:
    // Members are destroyed in reverse order: the manager goes before the settings, clock and
    // login item it was given pointers to, and the folder goes last.
    QTemporaryDir m_directory;
    FixedClock m_clock;
    RecordingLoginItem m_loginItem;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<TimezoneManager> m_manager;
};

void BenchModel::initTestCase()
{
    m_settings = std::make_unique<SettingsStore>(m_directory.filePath(u"Horalune.conf"_s));
    // The empty list must be stored before the manager is constructed. The manager then starts
    // with one local entry, so thirty additions make 31 and removing the first leaves 30.
    m_settings->setValue(TimezoneManager::userDefaultsKey, QByteArray("[]"));
    m_manager
        = std::make_unique<TimezoneManager>(m_settings.get(), &m_clock, &m_loginItem, QLocale::system());
    for (const SavedTimezone &zone : thirtyZones()) {
        // Only the city name is taken from each zone, to find its catalogue entry again. The
        // result is dereferenced unchecked because the name came from this same catalogue.
        const auto city = std::find_if(cityCatalogue().cbegin(), cityCatalogue().cend(),
            [&](const CityTimezone &c) { return c.city == zone.cityName; });
        m_manager->addTimezone(*city);
    }
    m_manager->removeTimezone(m_manager->savedTimezones().first().id); // the local entry
    QCOMPARE(m_manager->savedTimezones().size(), 30);
    m_manager->setSliderOffset(3 * 3600);
    searchCatalogue(u"warm up"_s);
}

void BenchModel::search_data()
{
    QTest::addColumn<QString>("query");
    for (const char *query : { "p", "ny", "par", "lon", "est", "tok", "san", "pari", "new y" })
        QTest::newRow(query) << QString::fromLatin1(query);
    // A pasted run of alternating combining marks.
    QString marks;
    // Even positions get U+0323 and odd ones U+0301, starting and ending with U+0323 and with no
    // base letter. Their combining classes are 220 and 230, so canonical ordering has to move
    // every U+0323 ahead of every U+0301.
    for (int i = 0; i < 32767; ++i)
        marks += QChar(i % 2 ? 0x0301 : 0x0323);
    QTest::newRow("32767 combining marks") << marks;
}

void BenchModel::search()
{
    QFETCH(QString, query);
    QBENCHMARK
    {
        const QList<CityTimezone> results = searchCatalogue(query);
        Q_UNUSED(results);
    }
}

void BenchModel::redrawThirtyRows()
{
    const TimezoneManager &manager = *m_manager;
    // One pass covers the sorting and all thirty rows, so the figure is per redraw, not per row.
    QBENCHMARK
    {
        for (const SavedTimezone &zone : displayOrder(manager.savedTimezones(), manager.displayDate())) {
            const QString time = manager.formattedTime(zone);
            const std::optional<QString> day = manager.dayLabel(zone);
            const QString offset = manager.offsetLabel(zone);
            const HourCategory category = manager.hourCategory(zone);
            Q_UNUSED(time);
            Q_UNUSED(day);
            Q_UNUSED(offset);
            Q_UNUSED(category);
        }
    }
}

void BenchModel::barSegments()
{
    QBENCHMARK
    {
        const QList<QColor> colors = WorkingHoursBarGeometry::segmentColors(
            WorkingHoursBarGeometry::segmentCount, m_manager->savedTimezones(), m_manager->currentTime());
        Q_UNUSED(colors);
    }
}

// What one change costs the panel with a list of 100,000 cities (a settings file written by a script):
// the list's JSON and the file are made on the settings' own thread.
void BenchModel::changeInALongList()
{
    QByteArray list = "[";
    // Each raw string ends at its )" so no parenthesis reaches the JSON: entry 1 is named "City
    // 1", and only entry 0 has no comma before it.
    for (int i = 0; i < 100000; ++i)
        list += (i ? "," : "")
            + QByteArray(R"({"id":")") + QUuid::createUuid().toByteArray(QUuid::WithoutBraces)
            + R"(","identifier":"Europe/Paris","cityName":"City )" + QByteArray::number(i)
            + R"(","countryCode":"FR","order":)" + QByteArray::number(i) + "}";
    list += "]";
    SettingsStore settings(m_directory.filePath(u"long.conf"_s));
    settings.setValue(TimezoneManager::userDefaultsKey, list);
    TimezoneManager manager(&settings, &m_clock, &m_loginItem, QLocale::system());
    // This stops the benchmark if any entry was dropped on loading.
    QCOMPARE(manager.savedTimezones().size(), 100000);
    const CityTimezone &city = cityCatalogue().first();
    QBENCHMARK
    {
        manager.addTimezone(city);
    }
}

// A QCoreApplication is enough here, as QColor needs no display.
QTEST_GUILESS_MAIN(BenchModel)
#include "bench_model.moc"
