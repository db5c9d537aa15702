/*
 * Checks that XdgAutostartLoginItem writes an autostart entry that desktop tools accept and can
 * start, refuses paths such an entry cannot hold, and removes the entry again. The items work in
 * temporary folders, so the user's own autostart folder is left alone. Where they are installed,
 * desktop-file-validate and gio judge the written file from outside; without them those tests are
 * skipped. The last test runs a copy of this very program to see how it handles its own path.
 */
#include "platform/XdgAutostartLoginItem.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestXdgAutostartLoginItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execArgument_data();
    void execArgument();
    void registerWritesAValidEntry_data();
    void registerWritesAValidEntry();
    void pathsNoEntryCanStartAreRefused_data();
    void pathsNoEntryCanStartAreRefused();
    void glibLaunchesTheEntry_data();
    void glibLaunchesTheEntry();
    void unregisterRemovesTheEntry();
    void theRunningProgramsOwnPath();
    void aProgramInAFolderNamedInLatin1IsRefused();
    void unwritableFolderFails();
};

void TestXdgAutostartLoginItem::execArgument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << u"/usr/bin/horalune"_s << u"\"/usr/bin/horalune\""_s;
    QTest::newRow("space") << u"/opt/My Apps/horalune"_s << u"\"/opt/My Apps/horalune\""_s;
    // Two layers of escaping: quoting in Exec puts one backslash before the quote, and the string
    // rules of the file double that backslash, so two stand in the file.
    QTest::newRow("double quote") << u"/opt/a\"b/horalune"_s << u"\"/opt/a\\\\\"b/horalune\""_s;
    QTest::newRow("dollar and backtick") << u"/opt/$x`y`/h"_s << u"\"/opt/\\\\$x\\\\`y\\\\`/h\""_s;
    // The one backslash becomes two by quoting and four by the string rules.
    QTest::newRow("backslash") << u"/opt/a\\b/h"_s << u"\"/opt/a\\\\\\\\b/h\""_s;
    // A percent sign starts a field code in Exec, so it is doubled and not given a backslash.
    QTest::newRow("percent") << u"/opt/100%/h"_s << u"\"/opt/100%%/h\""_s;
}

void TestXdgAutostartLoginItem::execArgument()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QCOMPARE(desktopEntryExecArgument(path), value);
}

void TestXdgAutostartLoginItem::registerWritesAValidEntry_data()
{
    QTest::addColumn<QString>("executable");
    QTest::newRow("plain") << u"/usr/bin/horalune"_s;
    QTest::newRow("spaces and quotes") << u"/home/a b/it's \"here\"/$HOME/horalune"_s;
    QTest::newRow("a tab and a line break, which have escapes") << u"/opt/a\tb\nc/horalune"_s;
}

void TestXdgAutostartLoginItem::registerWritesAValidEntry()
{
    QFETCH(QString, executable);
    QTemporaryDir config;
    // The folder does not exist yet, so registering has to create it.
    const QString autostart = config.filePath(u"autostart"_s);
    XdgAutostartLoginItem item(autostart, executable);
    QString error;
    QVERIFY2(item.registerItem(&error), qPrintable(error));
    QCOMPARE(item.entryPath(), autostart + u"/horalune.desktop"_s);
    QVERIFY(QFile::exists(item.entryPath()));

    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    // A skip ends the row here, so registering a second time is tried only where the validator is
    // installed.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QProcess validate;
    validate.start(validator, { item.entryPath() });
    QVERIFY(validate.waitForFinished());
    QCOMPARE(validate.exitCode(), 0);
    // The validator can print remarks and still exit with 0, so its output must be empty as well.
    QCOMPARE(validate.readAllStandardOutput(), QByteArray());

    // Registering again replaces the entry.
    QVERIFY(item.registerItem(&error));
}

void TestXdgAutostartLoginItem::pathsNoEntryCanStartAreRefused_data()
{
    QTest::addColumn<QString>("executable");
    // desktopEntryExecArgument does escape a percent sign, yet registering refuses the whole path.
    QTest::newRow("percent") << u"/opt/100%/horalune"_s;
    // The byte e9 followed by a slash is no valid UTF-8.
    QTest::newRow("not UTF-8") << QFile::decodeName("/opt/caf\xe9/horalune");
    QTest::newRow("unknown") << QString();
    QTest::newRow("an escape character") << u"/opt/a\x1b[0mb/horalune"_s;
    QTest::newRow("a delete character") << u"/opt/a\x7f/horalune"_s;
}

void TestXdgAutostartLoginItem::pathsNoEntryCanStartAreRefused()
{
    QFETCH(QString, executable);
    QTemporaryDir config;
    XdgAutostartLoginItem item(config.filePath(u"autostart"_s), executable);
    QString error;
    QVERIFY(!item.registerItem(&error));
    QVERIFY2(error.contains(u"cannot be started from an autostart entry"_s), qPrintable(error));
    // A refusal leaves no entry behind.
    QVERIFY(!QFile::exists(item.entryPath()));
}

void TestXdgAutostartLoginItem::glibLaunchesTheEntry_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << u"bin"_s;
    QTest::newRow("space and quotes") << u"my \"odd\" it's"_s;
    // Taken literally these are folder names; if a reader of the entry expanded any of it, the
    // program would not be found.
    QTest::newRow("dollar, backtick, backslash") << u"$HOME`x`\\y"_s;
}

// What a GLib session does at login: `gio launch` reads the entry the way it does.
void TestXdgAutostartLoginItem::glibLaunchesTheEntry()
{
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    if (gio.isEmpty())
        QSKIP("gio is not installed");
    QFETCH(QString, folder);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(folder));
    const QString program = root.filePath(folder + u"/horalune"_s);
    const QString marker = root.filePath(u"started"_s);
    {
        // The inner block closes the script before it is launched, as Linux will not execute a
        // file still open for writing.
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch \"" + QFile::encodeName(marker) + "\"\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    XdgAutostartLoginItem item(root.filePath(u"autostart"_s), program);
    QString error;
    QVERIFY2(item.registerItem(&error), qPrintable(error));
    QProcess launch;
    launch.start(gio, { u"launch"_s, item.entryPath() });
    QVERIFY(launch.waitForFinished(10000));
    QCOMPARE(launch.exitCode(), 0);
    // gio may exit before the script it started has run, so the marker is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
}

void TestXdgAutostartLoginItem::unregisterRemovesTheEntry()
{
    QTemporaryDir config;
    XdgAutostartLoginItem item(config.filePath(u"autostart"_s), u"/usr/bin/horalune"_s);
    QString error;
    // Nothing registered yet: nothing to remove.
    QVERIFY(item.unregisterItem(&error));
    QVERIFY(item.registerItem(&error));
    // Unlike the first call, this one has a file to remove; both count as success.
    QVERIFY(item.unregisterItem(&error));
    QVERIFY(!QFile::exists(item.entryPath()));
}

void TestXdgAutostartLoginItem::unwritableFolderFails()
{
    QTemporaryDir config;
    // A file where the folder should be.
    QFile blocker(config.filePath(u"autostart"_s));
    // A plain file in the way stops even root, which permission bits would not.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostartLoginItem item(config.filePath(u"autostart"_s), u"/usr/bin/horalune"_s);
    QString error;
    QVERIFY(!item.registerItem(&error));
    QVERIFY(!error.isEmpty());
}

// Registers the running program: its own path in the entry, or a refusal where no entry can hold it.
void TestXdgAutostartLoginItem::theRunningProgramsOwnPath()
{
    QTemporaryDir config;
    // Without a path given, the item takes the running program's own.
    XdgAutostartLoginItem item(config.filePath(u"autostart"_s));
    QString error;
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
    if (item.registerItem(&error)) {
        QVERIFY(!path.isEmpty());
        QVERIFY(item.desktopEntry().contains(QString::fromUtf8(path)));
        // The test passes on both branches, so this word in the output is the only sign of which
        // was taken. The test that starts the copy looks for "refused".
        qInfo("registered");
    } else {
        QVERIFY2(error.contains(u"cannot be started from an autostart entry"_s), qPrintable(error));
        QVERIFY(!QFile::exists(item.entryPath()));
        qInfo("refused");
    }
}

// This test program copied into "café" spelt in Latin-1, where Qt cannot name its own path.
void TestXdgAutostartLoginItem::aProgramInAFolderNamedInLatin1IsRefused()
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QFile::decodeName("caf\xe9"));
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + u"/tst_xdgautostartloginitem"_s;
    // QFile::copy keeps the permissions, so the copy can be executed.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess run;
    // Naming the one test function keeps the copy from running this test too and starting further
    // copies.
    run.start(copy, { u"theRunningProgramsOwnPath"_s });
    QVERIFY(run.waitForFinished(30000));
    const QByteArray output = run.readAllStandardOutput();
    // A Qt test program exits with its number of failures, and its output is shown if that is not
    // 0.
    QVERIFY2(run.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("refused"), output.constData());
}

QTEST_GUILESS_MAIN(TestXdgAutostartLoginItem)
#include "tst_xdgautostartloginitem.moc"
