/*
 * Pins the exact text a StartupDiagnostic is written as, in JSON and in the summary, and which
 * JSON is taken back. bareRecord leaves the optional fields empty and fullRecord builds on it, so
 * the tests compare the two extremes or change a field from there. The JSON path runs through
 * toJson and fromJson and then compares with the record; most damaged inputs are made by altering
 * the JSON of a good one. The summary and rectangle tests compare finished text, so a change of
 * line order, spelling or number format fails here.
 */
#include "diagnostics/StartupDiagnostic.h"
#include "ScopedCLocale.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A record whose status item and parent are absent: every optional field empty.
StartupDiagnostic bareRecord()
{
    StartupDiagnostic record;
    record.timestamp = QDateTime(QDate(2025, 3, 1), QTime(8, 15, 30, 123), QTimeZone::utc());
    record.stage = u"launch"_s;
    record.note = u"applicationDidFinishLaunching"_s;
    record.appVersion = u"1.0.25 (25)"_s;
    record.macOSVersion = u"12.0.0"_s;
    record.activationPolicy = u"accessory"_s;
    record.launchSource = u"unknown"_s;
    record.processID = 4242;
    record.parentProcessID = 1;
    record.bundlePath = u"/opt/horalune"_s;
    return record;
}

StartupDiagnostic fullRecord()
{
    StartupDiagnostic record = bareRecord();
    record.note = u"say \"hi\"\\\n\tend"_s;
    record.launchSource = u"parent-app:org.gnome.Terminal"_s;
    record.parentProcessName = u"bash"_s;
    record.parentBundleIdentifier = u"org.gnome.Terminal"_s;
    record.parentBundlePath = u"/usr/bin/bash"_s;
    record.executablePath = u"/opt/horalune/horalune"_s;
    record.processArguments = { u"/opt/horalune/horalune"_s, u"--flag"_s };
    record.statusItemExists = true;
    // A whole number held as floating point shows the two formats apart: -2 in the JSON, -2.0 in
    // the summary.
    record.statusItemLength = -2;
    record.statusItemVisible = true;
    record.statusButtonExists = true;
    record.buttonWindowExists = true;
    record.buttonFrame = u"{{1200, 776}, {24, 24}}"_s;
    record.buttonWindowFrame = u"{{1200, 776}, {24, 24}}"_s;
    return record;
}

QJsonObject objectOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestStartupDiagnostic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonFormOfABareRecord();
    void jsonEscapesSlashesAndControlCharacters();
    void roundTrip_data();
    void roundTrip();
    void unreadableRecords_data();
    void unreadableRecords();
    void nonFiniteLengthIsNotEncoded();
    void summaryOfAFullRecord();
    void summaryValueForms();
    void rectangleTextDropsNeedlessFractions();
};

void TestStartupDiagnostic::jsonFormOfABareRecord()
{
    const QByteArray json = *bareRecord().toJson();
    // Compact, whole seconds in UTC, optional keys absent rather than null, every "/" escaped.
    QCOMPARE(json,
        "{\"activationPolicy\":\"accessory\",\"appIsActive\":false,\"appVersion\":\"1.0.25 (25)\","
        "\"bundlePath\":\"\\/opt\\/horalune\",\"buttonWindowExists\":false,\"launchAtLoginEnabled\":false,"
        "\"launchSource\":\"unknown\",\"launchedAtLoginHeuristic\":false,\"lsuiElement\":false,"
        "\"macOSVersion\":\"12.0.0\",\"note\":\"applicationDidFinishLaunching\",\"parentProcessID\":1,"
        "\"processArguments\":[],\"processID\":4242,\"stage\":\"launch\",\"statusButtonExists\":false,"
        "\"statusItemExists\":false,\"timestamp\":\"2025-03-01T08:15:30Z\"}"_ba);
}

void TestStartupDiagnostic::jsonEscapesSlashesAndControlCharacters()
{
    const QByteArray json = *fullRecord().toJson();
    QVERIFY(json.contains("\"note\":\"say \\\"hi\\\"\\\\\\n\\tend\""));
    QVERIFY(json.contains("\"parentBundlePath\":\"\\/usr\\/bin\\/bash\""));
    QVERIFY(json.contains("\"processArguments\":[\"\\/opt\\/horalune\\/horalune\",\"--flag\"]"));
    QVERIFY(json.contains("\"statusItemLength\":-2,"));
    // The store writes one record per line, so a raw line feed would split a record in two when
    // read back.
    QVERIFY(!json.contains('\n'));
}

void TestStartupDiagnostic::roundTrip_data()
{
    QTest::addColumn<StartupDiagnostic>("record");
    QTest::newRow("bare") << bareRecord();
    QTest::newRow("full") << fullRecord();
    StartupDiagnostic hidden = fullRecord();
    // False differs from absent: an optional that is set to false must come back as set.
    hidden.statusItemVisible = false;
    hidden.statusItemLength = 24.5;
    hidden.processID = -7;
    QTest::newRow("hidden, fractional length, negative id") << hidden;
}

void TestStartupDiagnostic::roundTrip()
{
    QFETCH(StartupDiagnostic, record);
    const auto decoded = StartupDiagnostic::fromJson(*record.toJson());
    QVERIFY(decoded);
    // The timestamp keeps whole seconds only.
    StartupDiagnostic expected = record;
    expected.timestamp = QDateTime(QDate(2025, 3, 1), QTime(8, 15, 30), QTimeZone::utc());
    QCOMPARE(*decoded, expected);
}

void TestStartupDiagnostic::unreadableRecords_data()
{
    QTest::addColumn<QByteArray>("json");
    // The rows made by without and with each alter a copy of this one readable object, so the
    // changed key alone explains the refusal.
    const QJsonObject good = objectOf(*fullRecord().toJson());
    const auto without = [&good](const char *key) {
        QJsonObject object = good;
        object.remove(QString::fromLatin1(key));
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    const auto with = [&good](const char *key, const QJsonValue &value) {
        QJsonObject object = good;
        object.insert(QString::fromLatin1(key), value);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    // 80 bytes end just after the comma behind appVersion, one quote into the next key, so the
    // object is never closed.
    QTest::newRow("cut short") << fullRecord().toJson()->left(80);
    QTest::newRow("not JSON") << "launch ok"_ba;
    QTest::newRow("an array") << "[1,2]"_ba;
    QTest::newRow("no stage") << without("stage");
    QTest::newRow("no timestamp") << without("timestamp");
    QTest::newRow("no processArguments") << without("processArguments");
    QTest::newRow("stage a number") << with("stage", 3);
    // JSON numbers arrive as doubles, so a whole-number field has to be checked: 1.5 is no
    // integer, and 3e9 in the next row is above 2147483647, the largest 32-bit signed value.
    QTest::newRow("processID fractional") << with("processID", 1.5);
    QTest::newRow("processID too large") << with("processID", 3e9);
    QTest::newRow("boolean as text") << with("appIsActive", u"true"_s);
    QTest::newRow("argument not text") << with("processArguments", QJsonArray { 1 });
    // An optional key may be missing, as in the bare record, but one that is present with the
    // wrong type spoils the record instead of counting as missing.
    QTest::newRow("optional of the wrong type") << with("statusItemVisible", u"yes"_s);
    // fromJson takes the one form toJson writes. This row and the next are valid ISO 8601 times
    // within the same second, yet both are refused.
    QTest::newRow("fractional seconds") << with("timestamp", u"2025-03-01T08:15:30.123Z"_s);
    QTest::newRow("offset instead of Z") << with("timestamp", u"2025-03-01T08:15:30+00:00"_s);
    // The shape is right, but February 2025 has 28 days.
    QTest::newRow("impossible date") << with("timestamp", u"2025-02-30T08:15:30Z"_s);
}

void TestStartupDiagnostic::unreadableRecords()
{
    QFETCH(QByteArray, json);
    QVERIFY(!StartupDiagnostic::fromJson(json));
}

void TestStartupDiagnostic::nonFiniteLengthIsNotEncoded()
{
    StartupDiagnostic record = fullRecord();
    // JSON has no NaN or infinity, so toJson returns nothing rather than a record that lacks or
    // alters the length.
    record.statusItemLength = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(!record.toJson());
    record.statusItemLength = std::numeric_limits<double>::infinity();
    QVERIFY(!record.toJson());
}

void TestStartupDiagnostic::summaryOfAFullRecord()
{
    StartupDiagnostic record = fullRecord();
    // The note of fullRecord contains a line feed; a plain one keeps the expected text at one line
    // per field.
    record.note = u"initial-launch: visibility=visible"_s;
    QCOMPARE(record.summaryText(),
        u"stage: launch\n"
        "note: initial-launch: visibility=visible\n"
        "appVersion: 1.0.25 (25)\n"
        "macOS: 12.0.0\n"
        "activationPolicy: accessory\n"
        "LSUIElement: false\n"
        "launchSource: parent-app:org.gnome.Terminal\n"
        "launchedAtLoginHeuristic: false\n"
        "launchAtLoginEnabled: false\n"
        "appIsActive: false\n"
        "processID: 4242\n"
        "parentProcessID: 1\n"
        "parentProcessName: bash\n"
        "parentBundleIdentifier: org.gnome.Terminal\n"
        "parentBundlePath: /usr/bin/bash\n"
        "bundlePath: /opt/horalune\n"
        "executablePath: /opt/horalune/horalune\n"
        "processArguments: /opt/horalune/horalune --flag\n"
        "statusItemExists: true\n"
        "statusItemVisible: true\n"
        "statusItemLength: -2.0\n"
        "statusButtonExists: true\n"
        "buttonWindowExists: true\n"
        "buttonFrame: {{1200, 776}, {24, 24}}\n"
        "buttonWindowFrame: {{1200, 776}, {24, 24}}"_s);
}

void TestStartupDiagnostic::summaryValueForms()
{
    StartupDiagnostic record = bareRecord();
    record.processID = -12;
    // The lines are addressed by index, which works because absent values still get a line saying
    // nil: the count is 25 for a bare record too. This list is taken before the later changes to
    // record and does not follow them.
    const QStringList bare = record.summaryText().split(u'\n');
    QCOMPARE(bare.size(), 25);
    QCOMPARE(bare[10], u"processID: -12"_s);
    QCOMPARE(bare[12], u"parentProcessName: nil"_s);
    QCOMPARE(bare[16], u"executablePath: nil"_s);
    // An empty argument list is a value, so nothing follows the space, not nil.
    QCOMPARE(bare[17], u"processArguments: "_s);
    QCOMPARE(bare[19], u"statusItemVisible: nil"_s);
    QCOMPARE(bare[20], u"statusItemLength: nil"_s);
    record.statusItemLength = -2;
    {
        // German writes the decimal separator as a comma, so formatting through the C locale would
        // give -2,0. The braces end the object's life before the remaining checks.
        const ScopedCLocale german("de_DE.UTF-8");
        QVERIFY2(german.active, "the de_DE.UTF-8 locale is missing (scripts/install-deps makes it)");
        QCOMPARE(record.summaryText().split(u'\n')[20], u"statusItemLength: -2.0"_s);
    }
    QCOMPARE(bare[23], u"buttonFrame: nil"_s);

    record.statusItemLength = -1;
    record.statusItemVisible = false;
    const QStringList lines = record.summaryText().split(u'\n');
    QCOMPARE(lines[19], u"statusItemVisible: false"_s);
    QCOMPARE(lines[20], u"statusItemLength: -1.0"_s);
}

void TestStartupDiagnostic::rectangleTextDropsNeedlessFractions()
{
    // Whole coordinates lose their fraction, 776 and not 776.0, unlike statusItemLength in the
    // summary; 0.25 keeps both digits.
    QCOMPARE(rectangleText(0, 776, 24, 24), u"{{0, 776}, {24, 24}}"_s);
    QCOMPARE(rectangleText(-10.5, 0.25, 320, 400), u"{{-10.5, 0.25}, {320, 400}}"_s);
}

QTEST_GUILESS_MAIN(TestStartupDiagnostic)
#include "tst_startupdiagnostic.moc"
