/*
 * Tests TimezoneListModel on top of a real TimezoneManager that starts from a stored JSON list at
 * a chosen instant. Changes are made through the manager or the model's own methods, and the
 * results are read back as whole columns of role texts. Signal spies check how a change is
 * announced, as a single removal, move or data change, since a reset would make a view rebuild
 * itself. start() has to come first in each test, and cleanup() takes everything down again.
 */
#include "LocaleSpaces.h"
#include "ManagerFixture.h"
#include "model/TimezoneListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one saved zone as a JSON object by joining strings. Nothing is escaped, so the arguments
// must not contain quotes or backslashes.
QByteArray record(const char *id, const char *identifier, const char *city, int order)
{
    return QByteArray(R"({"id":")") + id + R"(","identifier":")" + identifier + R"(","cityName":")" + city
        + R"(","countryCode":"XX","order":)" + QByteArray::number(order) + "}";
}

// The ids merely tell records apart and are not tied to a place: the daylight saving test gives
// this one to Abidjan.
const char *const newYorkId = "00000000-0000-4000-8000-000000000001";
const char *const londonId = "00000000-0000-4000-8000-000000000002";
const char *const tokyoId = "00000000-0000-4000-8000-000000000003";

} // namespace

class TestTimezoneListModel : public QObject
{
    Q_OBJECT

    ManagerFixture *fixture = nullptr;
    TimezoneListModel *rows = nullptr;

    // Starts the manager on a stored list at an instant and puts the list model on it.
    void start(const QByteArray &list, const QDateTime &now)
    {
        // Clock and stored list have to be in place before fixture->start(), because the manager
        // works from them when it starts.
        fixture = new ManagerFixture;
        fixture->clock.setNow(now);
        fixture->storeList(list);
        fixture->start();
        rows = new TimezoneListModel;
        // Attached before setManager, so it also watches the first fill. It reports broken model
        // signals as test failures and is deleted with rows, its parent.
        new QAbstractItemModelTester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest, rows);
        rows->setManager(fixture->manager.get());
    }

    // Reads one role from top to bottom as text; Boolean roles come out as "true" and "false".
    QStringList column(TimezoneListModel::Role role) const
    {
        QStringList values;
        for (int row = 0; row < rows->rowCount(); ++row)
            values.append(rows->index(row).data(role).toString());
        return values;
    }

    // Noon UTC in winter: 21:00 in Tokyo, 12:00 in London and 7:00 in New York.
    static QDateTime january() { return QDateTime(QDate(2024, 1, 15), QTime(12, 0), QTimeZone::utc()); }

private Q_SLOTS:
    void cleanup()
    {
        // The model was set on the fixture's manager, so it goes before the fixture.
        delete rows;
        delete fixture;
        rows = nullptr;
        fixture = nullptr;
    }

    void showsTheZonesEastToWestWithTheirTexts()
    {
        start("[" + record(newYorkId, "America/New_York", "New York", 0) + ","
                + record(londonId, "Europe/London", "London", 1) + ","
                + record(tokyoId, "Asia/Tokyo", "Tokyo", 2) + ",{\"id\":\"00000000-0000-4000-8000-000000000004\","
                "\"identifier\":\"Mars/Olympus\",\"cityName\":\"Nowhere\",\"countryCode\":\"ZZ\",\"order\":3}]",
            january());
        // The stored order is New York, London, Tokyo, so the model has done the sorting.
        // Mars/Olympus is no known zone; its row is kept, between London and New York, with a
        // placeholder for the time.
        QCOMPARE(column(TimezoneListModel::CityNameRole), QStringList({ u"Tokyo"_s, u"London"_s, u"Nowhere"_s, u"New York"_s }));
        QCOMPARE(plainSpaces(column(TimezoneListModel::FormattedTimeRole)),
            QStringList({ u"9:00 PM"_s, u"12:00 PM"_s, u"--:--"_s, u"7:00 AM"_s }));
        // The labels count from a local zone at UTC+1: Tokyo 9 - 1 = +8, London 0 - 1 = -1, New
        // York -5 - 1 = -6. The unknown zone has none.
        QCOMPARE(column(TimezoneListModel::OffsetLabelRole), QStringList({ u"+8h"_s, u"-1h"_s, QString(), u"-6h"_s }));
        QCOMPARE(column(TimezoneListModel::CategoryTextRole),
            QStringList({ u"Transition hours"_s, u"Working hours"_s, u"Sleeping hours"_s, u"Late night"_s }));
        // record() writes the country code XX, and a flag is spelled with one regional indicator
        // symbol per letter, here X twice.
        QCOMPARE(column(TimezoneListModel::FlagRole).first(), u"\U0001F1FD\U0001F1FD"_s);
    }

    void removingARowRemovesExactlyThatRow()
    {
        start("[" + record(tokyoId, "Asia/Tokyo", "Tokyo", 0) + "," + record(londonId, "Europe/London", "London", 1)
                + "," + record(newYorkId, "America/New_York", "New York", 2) + "]",
            january());
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        rows->removeTimezone(QString::fromLatin1(londonId));
        QCOMPARE(removed.size(), 1);
        // Argument 1 of rowsRemoved is the first removed row; London stands between Tokyo at 0 and
        // New York at 2.
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(column(TimezoneListModel::CityNameRole), QStringList({ u"Tokyo"_s, u"New York"_s }));
    }

    void aDaylightSavingChangeMovesTheRow()
    {
        // Abidjan stays at UTC; London moves to UTC+1 on 31 March 2024 at 01:00 UTC.
        start("[" + record(newYorkId, "Africa/Abidjan", "Abidjan", 0) + ","
                + record(londonId, "Europe/London", "London", 1) + "]",
            QDateTime(QDate(2024, 3, 30), QTime(12, 0), QTimeZone::utc()));
        QCOMPARE(column(TimezoneListModel::CityNameRole), QStringList({ u"Abidjan"_s, u"London"_s }));
        QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        // One day on it is noon UTC on 31 March, past the change, so London is an hour ahead and
        // has to go above Abidjan.
        fixture->manager->setSliderOffset(86400);
        QCOMPARE(column(TimezoneListModel::CityNameRole), QStringList({ u"London"_s, u"Abidjan"_s }));
        // A single move keeps the row's identity for a view, which a removal followed by an
        // insertion would lose.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(removed.size(), 0);
    }

    void followsTheSliderAndTheTimeField()
    {
        start("[" + record(londonId, "Europe/London", "London", 0) + "," + record(tokyoId, "Asia/Tokyo", "Tokyo", 1) + "]",
            january());
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        fixture->manager->setSliderOffset(3600);
        QVERIFY(changed.size() >= 1);
        QCOMPARE(plainSpaces(column(TimezoneListModel::FormattedTimeRole)), QStringList({ u"10:00 PM"_s, u"1:00 PM"_s }));

        rows->beginTimeEdit(QString::fromLatin1(tokyoId));
        QCOMPARE(column(TimezoneListModel::EditingRole), QStringList({ u"true"_s, u"false"_s }));
        // commitTimeEdit takes just the id; the typed text waits in the manager, so it has to be
        // set before the commit.
        fixture->manager->setEditTimeText(u"9am"_s);
        rows->commitTimeEdit(QString::fromLatin1(tokyoId));
        QCOMPARE(column(TimezoneListModel::EditingRole), QStringList({ u"false"_s, u"false"_s }));
        QCOMPARE(plainSpaces(rows->index(0).data(TimezoneListModel::FormattedTimeRole).toString()), u"9:00 AM"_s);
    }

    void anInactiveListCatchesUpWhenActive()
    {
        start("[" + record(londonId, "Europe/London", "London", 0) + "]", january());
        rows->setActive(false);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        fixture->manager->setSliderOffset(3600);
        fixture->manager->setSliderOffset(7200);
        QCOMPARE(changed.size(), 0);
        rows->setActive(true);
        // Two slider changes were held back, and activation announces them together in one signal.
        // Noon plus the latest 7200 s gives 2:00 PM.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(plainSpaces(rows->index(0).data(TimezoneListModel::FormattedTimeRole).toString()), u"2:00 PM"_s);
    }

    // Removal goes by id, so two records with the same id make two rows that disappear in one
    // call.
    void aRecordSavedTwiceShowsTwiceAndGoesAtOnce()
    {
        start("[" + record(tokyoId, "Asia/Tokyo", "Tokyo", 0) + "," + record(tokyoId, "Asia/Tokyo", "Tokyo", 1) + "]",
            january());
        QCOMPARE(rows->rowCount(), 2);
        rows->removeTimezone(QString::fromLatin1(tokyoId));
        QCOMPARE(rows->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTimezoneListModel)
#include "tst_timezonelistmodel.moc"
