/*
 * Runs the diagnostics store against real temporary folders and checks what ends up on disk. A
 * test typically prepares the log or an obstacle with writeAll, calls the store, and compares the
 * file bytes, the records read back or the captured standard error. Appending goes to the current
 * log, which is moved to a second file when it would pass its size limit, and reading spans both.
 * A failed append is expected to cost the record being written, not the earlier lines or the
 * caller.
 */
#include "OutputCapture.h"
#include "diagnostics/StartupDiagnosticsStore.h"

#include <QtTest>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The number goes into the note alone. The timestamps are all equal, so a test of order depends on
// the position in the log, not on time.
StartupDiagnostic recordNumbered(int number)
{
    StartupDiagnostic record;
    record.timestamp = QDateTime(QDate(2025, 3, 1), QTime(8, 15, 30, 123), QTimeZone::utc());
    record.stage = u"status-item-check"_s;
    record.note = u"record %1"_s.arg(number);
    record.appVersion = u"1.0.25 (25)"_s;
    record.macOSVersion = u"12.0.0"_s;
    record.activationPolicy = u"accessory"_s;
    record.launchSource = u"unknown"_s;
    record.bundlePath = u"/opt/horalune"_s;
    return record;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// It has to return void because QVERIFY leaves a function with a bare return. The file is flushed
// and closed when the local QFile goes out of scope.
void writeAll(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList notes(const QList<StartupDiagnostic> &records)
{
    QStringList notes;
    for (const StartupDiagnostic &record : records)
        notes.append(record.note);
    return notes;
}

} // namespace

// Every test gets a store on its own data folder.
class TestStartupDiagnosticsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void locationsUnderTheDataFolder();
    void firstAppendCreatesTheFolderAndOneLine();
    void laterAppendsKeepEarlierLinesByteForByte();
    void recentDiagnosticsTakesTheNewestOldestFirst();
    void damagedLinesCostOnlyThemselves();
    void unreadableLogsReadAsEmpty_data();
    void unreadableLogsReadAsEmpty();
    void uncreatableFolderLeavesOneSystemLogLine();
    void withoutADataFolderNothingIsWritten();
    void logIsMovedAsideBeyondItsLimit();
    void anOversizedLogKeepsItsNewestLinesWithinTheLimit();
    void recentDiagnosticsReachIntoTheLogMovedAside();
    void hostileNodesAtTheLogCostOnlyTheRecord_data();
    void hostileNodesAtTheLogCostOnlyTheRecord();
    void aFullDiskLeavesNoPartOfARecord();
    void aLineCutByAnOlderProgramIsNotGluedOnto();
    void filesAreTheUsersAlone();
    void snapshotWithoutLog();
    void snapshotListsTheLastTwentyRecords();
    void supportFileNameHasNoColon();
    void supportFileIsReplacedForTheSameRecord();
    void supportFileFolderThatCannotBeMade();

private:
    // Replacing or destroying this removes the folder from disk, so files made by one test are
    // gone before the next one starts.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<StartupDiagnosticsStore> m_store;
    QString logPath() const { return m_data->filePath(u"Horalune/startup-diagnostics.jsonl"_s); }
};

void TestStartupDiagnosticsStore::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<StartupDiagnosticsStore>(
        u"Horalune"_s, u"startup-diagnostics.jsonl"_s, u"SupportExports"_s, m_data->path());
}

void TestStartupDiagnosticsStore::locationsUnderTheDataFolder()
{
    QCOMPARE(m_store->applicationSupportURL(), m_data->path());
    QCOMPARE(m_store->logFileURL(), logPath());
    // The default is the XDG data folder.
    qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
    // Three arguments leave the data folder to its default. The variable is set before this
    // construction and stays set for the rest of the process; the other tests pass their folder
    // explicitly.
    const StartupDiagnosticsStore defaultStore(u"Horalune"_s, u"startup-diagnostics.jsonl"_s, u"SupportExports"_s);
    QCOMPARE(defaultStore.logFileURL(), logPath());
}

void TestStartupDiagnosticsStore::firstAppendCreatesTheFolderAndOneLine()
{
    m_store->append(recordNumbered(1));
    QCOMPARE(readAll(logPath()), *recordNumbered(1).toJson() + '\n');
}

void TestStartupDiagnosticsStore::laterAppendsKeepEarlierLinesByteForByte()
{
    writeAll(logPath(), "earlier line, even a damaged one\n");
    m_store->append(recordNumbered(1));
    m_store->append(recordNumbered(2));
    QCOMPARE(readAll(logPath()),
        "earlier line, even a damaged one\n" + *recordNumbered(1).toJson() + '\n' + *recordNumbered(2).toJson() + '\n');
}

void TestStartupDiagnosticsStore::recentDiagnosticsTakesTheNewestOldestFirst()
{
    for (int number = 1; number <= 25; ++number)
        m_store->append(recordNumbered(number));
    QStringList expected;
    for (int number = 6; number <= 25; ++number)
        expected.append(u"record %1"_s.arg(number));
    QCOMPARE(notes(m_store->recentDiagnostics(20)), expected);
    QCOMPARE(notes(m_store->recentDiagnostics(100)).size(), 25);
    QVERIFY(m_store->recentDiagnostics(0).isEmpty());
}

void TestStartupDiagnosticsStore::damagedLinesCostOnlyThemselves()
{
    QByteArray log;
    for (int number = 1; number <= 22; ++number) {
        log += number == 10 ? "{\"stage\":\"cut sho"
            : number == 12  ? "\xff\xfe not UTF-8"
                            : *recordNumbered(number).toJson();
        // Blank lines and a missing final line feed are no records at all.
        log += number == 15 ? "\n\n" : "\n";
    }
    log.chop(1);
    writeAll(logPath(), log);
    // The limit counts non-blank lines before they are decoded: of 22 lines the last 20 are
    // numbers 3 to 22, and dropping the damaged 10 and 12 leaves 18. Were it counted in good
    // records, 20 would come back, starting with number 1.
    const QList<StartupDiagnostic> recent = m_store->recentDiagnostics(20);
    QCOMPARE(recent.size(), 18);
    QCOMPARE(recent.first().note, u"record 3"_s);
    QVERIFY(!notes(recent).contains(u"record 10"_s));
    QCOMPARE(recent.last().note, u"record 22"_s);
}

void TestStartupDiagnosticsStore::unreadableLogsReadAsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\n") << false;
    QTest::newRow("a folder") << QByteArray() << true;
}

void TestStartupDiagnosticsStore::unreadableLogsReadAsEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, asFolder);
    if (asFolder)
        QDir().mkpath(logPath());
    else if (!content.isEmpty())
        writeAll(logPath(), content);
    QVERIFY(m_store->recentDiagnostics(20).isEmpty());
    // Matters for the missing row: reading must not create the log. The other two rows put
    // something there first.
    QVERIFY(!QFileInfo::exists(logPath()) || asFolder || !content.isEmpty());
}

void TestStartupDiagnosticsStore::uncreatableFolderLeavesOneSystemLogLine()
{
    // A plain file stands where the diagnostics folder should be.
    writeAll(m_data->filePath(u"Horalune"_s), "not a folder");
    const QByteArray output = outputOf(STDERR_FILENO, [this] { m_store->append(recordNumbered(1)); });
    QCOMPARE(output.count('\n'), 1);
    QVERIFY2(output.startsWith("horalune: Failed to write Horalune diagnostics: "), output.constData());
    QCOMPARE(readAll(m_data->filePath(u"Horalune"_s)), "not a folder"_ba);
}

void TestStartupDiagnosticsStore::withoutADataFolderNothingIsWritten()
{
    // Passing a null string means there is no data folder, unlike leaving the argument out, which
    // selects the XDG one.
    const StartupDiagnosticsStore store(u"Horalune"_s, u"startup-diagnostics.jsonl"_s, u"SupportExports"_s, QString());
    QVERIFY(!store.logFileURL());
    QVERIFY(!store.supportFileURL(QDateTime::currentDateTimeUtc()));
    store.append(recordNumbered(1));
    QVERIFY(store.recentDiagnostics(20).isEmpty());
    QString error;
    QVERIFY(!store.writeSupportFile(recordNumbered(1), &error));
    QVERIFY(!error.isEmpty());
    // The snapshot leaves out the log's path.
    QVERIFY(!store.snapshotText(recordNumbered(1)).contains(u"diagnosticsLogPath"_s));
}

void TestStartupDiagnosticsStore::logIsMovedAsideBeyondItsLimit()
{
    // Ten bytes short plus the line feed is 9 bytes under the limit, so the log is not too large
    // by itself. The record to be added takes it over, which shows that the incoming size is
    // counted.
    const QByteArray filler(StartupDiagnosticsStore::logSizeLimit - 10, 'x');
    writeAll(logPath(), filler + '\n');
    m_store->append(recordNumbered(1));
    // The full log is kept whole beside the new one, which starts with the new record.
    QCOMPARE(readAll(*m_store->previousLogFileURL()), filler + '\n');
    QCOMPARE(readAll(logPath()), *recordNumbered(1).toJson() + '\n');
}

void TestStartupDiagnosticsStore::anOversizedLogKeepsItsNewestLinesWithinTheLimit()
{
    QByteArray log;
    for (int number = 0; log.size() <= 3 * StartupDiagnosticsStore::logSizeLimit; ++number)
        log += *recordNumbered(number).toJson() + '\n';
    writeAll(logPath(), log);
    m_store->append(recordNumbered(-1));
    const QByteArray kept = readAll(*m_store->previousLogFileURL());
    QVERIFY(kept.size() <= StartupDiagnosticsStore::logSizeLimit);
    // A record line is well under 1000 bytes, so this bound allows the loss of a cut line at the
    // start and little else.
    QVERIFY(kept.size() > StartupDiagnosticsStore::logSizeLimit - 1000);
    // Whole lines only, the newest of them.
    QVERIFY(log.endsWith(kept));
    // These records contain no nested object, so a brace at the start proves a line boundary;
    // endsWith alone would also accept a tail beginning inside a line.
    QVERIFY(kept.startsWith('{'));
    QCOMPARE(readAll(logPath()), *recordNumbered(-1).toJson() + '\n');
}

void TestStartupDiagnosticsStore::recentDiagnosticsReachIntoTheLogMovedAside()
{
    QByteArray log;
    for (int number = 1; number <= 30; ++number)
        log += *recordNumbered(number).toJson() + '\n';
    writeAll(*m_store->previousLogFileURL(), log);
    m_store->append(recordNumbered(31));
    // The current log holds just record 31, so 19 come from the file moved aside, numbers 12 to
    // 30.
    const QStringList recent = notes(m_store->recentDiagnostics(20));
    QCOMPARE(recent.size(), 20);
    QCOMPARE(recent.first(), u"record 12"_s);
    QCOMPARE(recent.last(), u"record 31"_s);
}

void TestStartupDiagnosticsStore::hostileNodesAtTheLogCostOnlyTheRecord_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("a FIFO") << u"fifo"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("a link to a FIFO") << u"link to fifo"_s;
}

// A FIFO would block the start in open(); nothing but a regular file is ever opened.
void TestStartupDiagnosticsStore::hostileNodesAtTheLogCostOnlyTheRecord()
{
    QFETCH(QString, node);
    QDir().mkpath(QFileInfo(logPath()).path());
    if (node == u"folder"_s) {
        QVERIFY(QDir().mkpath(logPath()));
    } else {
        // In the link row the FIFO is made elsewhere in the data folder and the log path becomes a
        // symbolic link to it, so the store meets the FIFO through the link.
        const QString fifo = node == u"fifo"_s ? logPath() : m_data->filePath(u"fifo"_s);
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (fifo != logPath())
            QVERIFY(QFile::link(fifo, logPath()));
    }
    const QByteArray output = outputOf(STDERR_FILENO, [this] { m_store->append(recordNumbered(1)); });
    QCOMPARE(output.count('\n'), 1);
    QVERIFY2(output.startsWith("horalune: Failed to write Horalune diagnostics: "), output.constData());
    QVERIFY(m_store->recentDiagnostics(20).isEmpty());
    // The snapshot still carries the record passed to it, because that one does not come from the
    // log.
    QVERIFY(m_store->snapshotText(recordNumbered(2)).contains(u"record 2"_s));
    QVERIFY(QFileInfo::exists(logPath()) && !QFileInfo(logPath()).isFile());
}

// On a full disk the record is lost whole, said once, and the next one starts on its own line.
void TestStartupDiagnosticsStore::aFullDiskLeavesNoPartOfARecord()
{
    QTemporaryDir mountPoint;
    if (QProcess::execute(u"mount"_s, { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, mountPoint.path() })
        != 0)
        QSKIP("mounting a small tmpfs is not allowed here (it needs root)");
    // Locals are destroyed in reverse order: filler closes first, then this unmounts, then
    // mountPoint deletes the folder. With a file still open the unmount would fail as busy.
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, { mountPoint.path() }); });
    const StartupDiagnosticsStore store(u"Horalune"_s, u"startup-diagnostics.jsonl"_s, u"SupportExports"_s,
        mountPoint.path());
    // A log ending 200 bytes short of a page: a record fits its first 200 bytes and no more.
    QByteArray log;
    for (int number = 0; log.size() < 4096 - 200 - 900; ++number)
        log += *recordNumbered(number).toJson() + '\n';
    // The log comes to exactly 3896 bytes, leaving 200 in its 4096-byte page. The loop stops once
    // it reaches 2996 bytes, so its last record has 900 bytes of room and the count here stays
    // positive.
    log += QByteArray(4096 - 200 - log.size() - 1, 'x') + '\n';
    writeAll(*store.logFileURL(), log);
    QFile filler(mountPoint.filePath(u"filler"_s));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Unbuffered writes reach tmpfs at once, so the loop ends at the first page that no longer
    // fits. The space left for the log is then the rest of its own last page.
    while (filler.write(QByteArray(4096, 'f')) == 4096) { }

    const QByteArray output = outputOf(STDERR_FILENO, [&] { store.append(recordNumbered(1000)); });
    // The 200 bytes that could fit must not stay behind, otherwise the next record would be glued
    // to a fragment.
    QCOMPARE(readAll(*store.logFileURL()), log);
    QCOMPARE(output.count('\n'), 1);
    QVERIFY(output.startsWith("horalune: Failed to write Horalune diagnostics: "));

    filler.close();
    filler.remove();
    store.append(recordNumbered(1001));
    QCOMPARE(readAll(*store.logFileURL()), log + *recordNumbered(1001).toJson() + '\n');
}

void TestStartupDiagnosticsStore::aLineCutByAnOlderProgramIsNotGluedOnto()
{
    // The second line has no line feed. The append must supply one first, or record 2 would
    // continue the damaged line and be lost with it.
    writeAll(logPath(), *recordNumbered(1).toJson() + "\n{\"stage\":\"cut");
    m_store->append(recordNumbered(2));
    QCOMPARE(notes(m_store->recentDiagnostics(20)), (QStringList { u"record 1"_s, u"record 2"_s }));
}

// The log and the support files name the home folder.
void TestStartupDiagnosticsStore::filesAreTheUsersAlone()
{
    writeAll(logPath(), *recordNumbered(1).toJson() + '\n');
    // The log already exists and others can read it, so append has to tighten an old file, not
    // just create new ones privately.
    QFile::setPermissions(logPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_store->append(recordNumbered(2));
    QString error;
    const auto support = m_store->writeSupportFile(recordNumbered(3), &error);
    QVERIFY(support);
    for (const QString &path : { logPath(), *support }) {
        const QFile::Permissions permissions = QFile::permissions(path);
        QVERIFY(permissions.testFlag(QFile::ReadOwner));
        QVERIFY2(!(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)),
            qPrintable(path));
    }
}

void TestStartupDiagnosticsStore::snapshotWithoutLog()
{
    const StartupDiagnostic current = recordNumbered(1);
    // Without records the text ends at the path; the Recent Diagnostics heading is left out as
    // well.
    QCOMPARE(m_store->snapshotText(current),
        u"Horalune Support Snapshot\n\n"_s + current.summaryText() + u"\n\ndiagnosticsLogPath: "_s + logPath());
}

void TestStartupDiagnosticsStore::snapshotListsTheLastTwentyRecords()
{
    for (int number = 1; number <= 30; ++number)
        m_store->append(recordNumbered(number));
    // Record 99 is not appended, so it appears at the top and not among the recent ones, which are
    // 11 to 30.
    const StartupDiagnostic current = recordNumbered(99);
    QString expected = u"Horalune Support Snapshot\n\n"_s + current.summaryText() + u"\n\ndiagnosticsLogPath: "_s
        + logPath() + u"\n\nRecent Diagnostics"_s;
    for (int number = 11; number <= 30; ++number)
        expected += u"\n\n"_s + recordNumbered(number).summaryText();
    QCOMPARE(m_store->snapshotText(current), expected);
}

void TestStartupDiagnosticsStore::supportFileNameHasNoColon()
{
    const QDateTime instant(QDate(2025, 3, 1), QTime(8, 15, 30, 123), QTimeZone::utc());
    // Colons in the time become hyphens, and the milliseconds stay, unlike in the JSON timestamp.
    // The name is built from UTC: Kathmandu reads 14:00:30 at this instant, yet must give the same
    // file.
    QCOMPARE(m_store->supportFileURL(instant),
        m_data->filePath(u"Horalune/SupportExports/Horalune-support-2025-03-01T08-15-30.123Z.txt"_s));
    // Another zone names the same instant.
    QCOMPARE(m_store->supportFileURL(instant.toTimeZone(QTimeZone("Asia/Kathmandu"))),
        m_store->supportFileURL(instant));
}

void TestStartupDiagnosticsStore::supportFileIsReplacedForTheSameRecord()
{
    const StartupDiagnostic current = recordNumbered(1);
    QString error;
    const auto first = m_store->writeSupportFile(current, &error);
    QVERIFY2(first, qPrintable(error));
    // The name follows the record's own timestamp, so both writes land on one path. The append
    // between them changes the snapshot, so the content compared below can only come from the
    // second write.
    m_store->append(current);
    const auto second = m_store->writeSupportFile(current, &error);
    QCOMPARE(second, first);
    QCOMPARE(QString::fromUtf8(readAll(*second)), m_store->snapshotText(current));
    QCOMPARE(QDir(QFileInfo(*first).path()).entryList(QDir::Files).size(), 1);
}

void TestStartupDiagnosticsStore::supportFileFolderThatCannotBeMade()
{
    writeAll(m_data->filePath(u"Horalune/SupportExports"_s), "not a folder");
    QString error;
    QVERIFY(!m_store->writeSupportFile(recordNumbered(1), &error));
    QVERIFY2(error.contains(u"SupportExports"_s), qPrintable(error));
    QCOMPARE(readAll(m_data->filePath(u"Horalune/SupportExports"_s)), "not a folder"_ba);
}

QTEST_GUILESS_MAIN(TestStartupDiagnosticsStore)
#include "tst_startupdiagnosticsstore.moc"
