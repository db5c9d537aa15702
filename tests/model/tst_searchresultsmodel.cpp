/*
 * Tests the list model that offers a manager's search results as rows. Before each test init()
 * builds a new manager and model; the test then drives the manager's search and reads the outcome
 * through the model's roles. Clearing the search or adding a city turns shown() off at once, while
 * the rows stay a little longer so that the list can close with its contents.
 */
#include "LocaleSpaces.h"
#include "ManagerFixture.h"
#include "model/SearchResultsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSearchResultsModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManagerFixture> fixture;
    std::unique_ptr<SearchResultsModel> results;

    QStringList column(SearchResultsModel::Role role) const
    {
        QStringList values;
        for (int row = 0; row < results->rowCount(); ++row)
            values.append(results->index(row).data(role).toString());
        return values;
    }

private Q_SLOTS:
    void init()
    {
        // 12:00 UTC in January; the user is in Paris and Paris is saved.
        fixture = std::make_unique<ManagerFixture>();
        fixture->clock.setNow(QDateTime(QDate(2024, 1, 15), QTime(12, 0), QTimeZone::utc()));
        fixture->start();
        results = std::make_unique<SearchResultsModel>();
        // The tester is a child of the model and is deleted with it. Attached before setManager(),
        // it checks the row changes that follow and reports a broken model rule as a test failure.
        new QAbstractItemModelTester(results.get(), QAbstractItemModelTester::FailureReportingMode::QtTest,
            results.get());
        results->setManager(fixture->manager.get());
    }

    void showsTheFirstFiveWithThePresentTime()
    {
        fixture->manager->performSearch(u"par"_s);
        QCOMPARE(fixture->manager->searchResults().size(), 4); // Paris itself is saved
        QCOMPARE(column(SearchResultsModel::CityRole),
            QStringList({ u"Paramaribo"_s, u"Asunción"_s, u"Lyon"_s, u"Marseille"_s }));
        QCOMPARE(column(SearchResultsModel::CountryRole).first(), u"Suriname"_s);
        QCOMPARE(column(SearchResultsModel::FlagRole).first(), u"\U0001F1F8\U0001F1F7"_s);
        // The present, whatever the slider says.
        fixture->manager->setSliderOffset(7200);
        // Noon UTC is 9:00 in Paramaribo at UTC-3. If the slider's two hours counted, this would
        // read 11:00 AM.
        QCOMPARE(plainSpaces(column(SearchResultsModel::PresentTimeRole).first()), u"9:00 AM"_s);

        fixture->manager->performSearch(u"s"_s);
        QVERIFY(fixture->manager->searchResults().size() > 5);
        QCOMPARE(results->rowCount(), 5);
    }

    void addsTheRowsCity()
    {
        fixture->manager->performSearch(u"par"_s);
        // Row 2 is the third result, Lyon. Adding it ends the search, so the remaining rows are
        // only leaving.
        results->add(2);
        QCOMPARE(fixture->manager->savedTimezones().last().cityName, u"Lyon"_s);
        QVERIFY(!results->shown());
        results->add(0); // a leaving row takes no click
        QCOMPARE(fixture->manager->savedTimezones().size(), 2);
    }

    // The rows stay while the list closes, so its closing transition has something to show.
    void leavingRowsStayForTheTransition()
    {
        QSignalSpy shown(results.get(), &SearchResultsModel::shownChanged);
        fixture->manager->performSearch(u"par"_s);
        QVERIFY(results->shown());
        fixture->manager->clearSearch();
        QVERIFY(!results->shown());
        QCOMPARE(column(SearchResultsModel::CityRole).first(), u"Paramaribo"_s);
        QTRY_COMPARE_WITH_TIMEOUT(results->rowCount(), 0, SearchResultsModel::leavingDuration * 5);
        // One signal for opening and one for closing; the later removal of the rows sends none.
        QCOMPARE(shown.size(), 2);

        // A new search while the old rows leave replaces them at once.
        fixture->manager->performSearch(u"par"_s);
        fixture->manager->clearSearch();
        fixture->manager->performSearch(u"lon"_s);
        QVERIFY(results->shown());
        QCOMPARE(column(SearchResultsModel::CityRole).first(), u"London"_s);
        // Waits past the moment when the old rows were due to go: their pending removal must not
        // take the new rows with it.
        QTest::qWait(SearchResultsModel::leavingDuration * 2);
        QCOMPARE(column(SearchResultsModel::CityRole).first(), u"London"_s);
    }

    void returnAddsTheFirstResult()
    {
        // Without a search there is nothing to add, and Paris stays the only saved city.
        fixture->manager->addFirstSearchResult();
        QCOMPARE(fixture->manager->savedTimezones().size(), 1);
        fixture->manager->performSearch(u"par"_s);
        fixture->manager->addFirstSearchResult();
        QCOMPARE(fixture->manager->savedTimezones().last().cityName, u"Paramaribo"_s);
    }
};

// No GUI is needed here, but the application object still provides the event loop on which the
// delayed removal of rows depends.
QTEST_GUILESS_MAIN(TestSearchResultsModel)
#include "tst_searchresultsmodel.moc"
