/*
 * Checks how a start of the program is described: what launched it, which application its parent
 * process belongs to, and the startup record that gathers these with the program's own facts.
 * Tables of rows drive the functions that only turn text into text. The probe then reads a made-up
 * proc folder, so its answers are fixed, and finally the real one, where values that depend on the
 * machine are compared with what Qt and the system report. Each test builds its own environment
 * and probe, so their order does not matter.
 */
#include "diagnostics/LaunchContextProbe.h"

#include <QtTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using Parent = std::optional<ParentApplication>;

class TestLaunchContextProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launchSource_data();
    void launchSource();
    void applicationIdFromCgroup_data();
    void applicationIdFromCgroup();
    void threePartVersion_data();
    void threePartVersion();
    void parentFromProcFolder();
    void recordFromTheProgramsFacts();
};

void TestLaunchContextProbe::launchSource_data()
{
    QTest::addColumn<QString>("xpcServiceName");
    QTest::addColumn<Parent>("parent");
    QTest::addColumn<QString>("source");
    // The two parents differ in the identifier: with one the source is named after the
    // application, without it after the process. The path appears in no expected source.
    const Parent terminal = ParentApplication { u"bash"_s, u"org.gnome.Terminal"_s, u"/usr/bin/bash"_s };
    const Parent shell = ParentApplication { u"Bash"_s, std::nullopt, u"/usr/bin/bash"_s };
    QTest::newRow("service name wins over the parent") << u"app.service"_s << terminal << u"xpc:app.service"_s;
    QTest::newRow("service name without parent") << u"x"_s << Parent() << u"xpc:x"_s;
    QTest::newRow("empty service name falls through") << QString() << terminal
                                                       << u"parent-app:org.gnome.Terminal"_s;
    QTest::newRow("no parent") << QString() << Parent() << u"unknown"_s;
    QTest::newRow("login window identifier")
        << QString() << Parent(ParentApplication { u"x"_s, u"com.apple.loginwindow"_s, {} }) << u"loginwindow"_s;
    // The name is looked at before the identifier; otherwise this row would give parent-app:org.a.
    QTest::newRow("name containing loginwindow, any case")
        << QString() << Parent(ParentApplication { u"MyLoginWindowHelper"_s, u"org.a"_s, {} }) << u"loginwindow"_s;
    QTest::newRow("launchd") << QString() << Parent(ParentApplication { u"LaunchD"_s, u"org.a"_s, {} })
                             << u"launchd"_s;
    QTest::newRow("name without identifier, case kept") << QString() << shell << u"parent-process:Bash"_s;
    // An empty identifier counts as a missing one, so the process name is used instead of a bare
    // "parent-app:".
    QTest::newRow("empty identifier") << QString() << Parent(ParentApplication { u"systemd"_s, u""_s, {} })
                                      << u"parent-process:systemd"_s;
    // Here a parent is present but has neither name nor identifier, and the answer is the same as
    // for no parent.
    QTest::newRow("nothing known") << QString() << Parent(ParentApplication {}) << u"unknown"_s;
}

void TestLaunchContextProbe::launchSource()
{
    QFETCH(QString, xpcServiceName);
    QFETCH(Parent, parent);
    QFETCH(QString, source);
    QProcessEnvironment environment;
    // A null string leaves the variable out altogether, so the rows with QString() run without
    // XPC_SERVICE_NAME.
    if (!xpcServiceName.isNull())
        environment.insert(u"XPC_SERVICE_NAME"_s, xpcServiceName);
    QCOMPARE(detectLaunchSource(parent, environment), source);
}

void TestLaunchContextProbe::applicationIdFromCgroup_data()
{
    QTest::addColumn<QString>("cgroup");
    QTest::addColumn<std::optional<QString>>("id");
    const QString slice = u"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"_s;
    // Of the last path component only the identifier stays: "app-", the launcher "gnome", the
    // number 4242 and the suffix go, as does the line's newline.
    QTest::newRow("GNOME scope") << slice + u"app-gnome-org.gnome.Terminal-4242.scope\n"_s
                                 << std::optional<QString>(u"org.gnome.Terminal"_s);
    QTest::newRow("scope without launcher") << slice + u"app-org.kde.konsole-991.scope"_s
                                            << std::optional<QString>(u"org.kde.konsole"_s);
    QTest::newRow("service with instance") << slice + u"app-org.kde.konsole@a1b2.service"_s
                                           << std::optional<QString>(u"org.kde.konsole"_s);
    // The C++ literal holds the four characters \x2d, systemd's escape for a dash inside a name.
    // It has to be undone after the split at the dashes, or "App" would look like a part of its
    // own.
    QTest::newRow("escaped dash") << slice + u"app-flatpak-org.example.My\\x2dApp-12.scope"_s
                                  << std::optional<QString>(u"org.example.My-App"_s);
    // Without the "app-" prefix a unit names no application, so a session or a plain service gives
    // no identifier.
    QTest::newRow("login session") << u"0::/user.slice/user-1000.slice/session-3.scope"_s << std::optional<QString>();
    QTest::newRow("plain service") << slice + u"dbus.service"_s << std::optional<QString>();
    QTest::newRow("empty") << QString() << std::optional<QString>();
}

void TestLaunchContextProbe::applicationIdFromCgroup()
{
    QFETCH(QString, cgroup);
    QFETCH(std::optional<QString>, id);
    // The leading :: is needed: inside the class the plain name means the test slot, which hides
    // the function under test.
    QCOMPARE(::applicationIdFromCgroup(cgroup), id);
}

void TestLaunchContextProbe::threePartVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Debian") << u"12"_s << u"12.0.0"_s;
    // Parts are read as numbers, so 04 becomes 4, and a missing third part becomes 0.
    QTest::newRow("two parts") << u"22.04"_s << u"22.4.0"_s;
    QTest::newRow("four parts") << u"1.2.3.4"_s << u"1.2.3"_s;
    QTest::newRow("rolling") << u"unknown"_s << u"0.0.0"_s;
}

void TestLaunchContextProbe::threePartVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(::threePartVersion(version), expected);
}

void TestLaunchContextProbe::parentFromProcFolder()
{
    QTemporaryDir proc;
    // The folder has to exist first, since opening a file for writing does not create its parent
    // folders.
    QDir(proc.path()).mkpath(u"77"_s);
    const auto write = [&proc](const QString &name, const QByteArray &content) {
        QFile file(proc.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // The kernel cuts comm to 15 characters, hence the trailing dash; the newline is not part of
    // the name.
    write(u"77/comm"_s, "gnome-terminal-\n");
    write(u"77/cgroup"_s, "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                          "app-gnome-org.gnome.Terminal-4242.scope\n");
    // The path expected below is the link's target, not the link inside the proc folder.
    QVERIFY(QFile::link(u"/usr/bin/env"_s, proc.filePath(u"77/exe"_s)));
    const LaunchContextProbe probe(proc.path(), QProcessEnvironment());

    const auto parent = probe.parentApplication(77);
    QVERIFY(parent);
    QCOMPARE(parent->localizedName, u"gnome-terminal-"_s);
    QCOMPARE(parent->bundleIdentifier, u"org.gnome.Terminal"_s);
    QCOMPARE(parent->bundlePath, u"/usr/bin/env"_s);

    // Without its name the executable names it; a parent that is gone, or none, is no parent.
    QFile::remove(proc.filePath(u"77/comm"_s));
    QCOMPARE(probe.parentApplication(77)->localizedName, u"env"_s);
    QVERIFY(!probe.parentApplication(78));
    // getppid() gives 0 when the parent lies outside the process's PID namespace, so 0 must not be
    // looked up as a process.
    QVERIFY(!probe.parentApplication(0));
}

void TestLaunchContextProbe::recordFromTheProgramsFacts()
{
    QProcessEnvironment environment;
    // The service name wins over the parent, which keeps the expected source the same whatever
    // started the test.
    environment.insert(u"XPC_SERVICE_NAME"_s, u"svc"_s);
    const LaunchContextProbe probe(u"/proc"_s, environment);
    ApplicationFacts facts;
    facts.activationPolicy = u"regular"_s;
    facts.launchAtLoginEnabled = true;
    facts.primaryScreen = QRectF(0, 0, 1280, 800);
    facts.statusItem.exists = true;
    facts.statusItem.length = -2;
    facts.statusItem.visible = true;
    facts.statusItem.buttonExists = true;
    facts.statusItem.buttonWindowExists = true;
    facts.statusItem.buttonFrame = QRectF(1200, 0, 24, 24);
    facts.statusItem.buttonWindowFrame = QRectF(1200, 0, 24, 24);

    const StartupDiagnostic record = probe.makeDiagnostic(u"launch"_s, u"note"_s, facts);
    QCOMPARE(record.stage, u"launch"_s);
    QCOMPARE(record.note, u"note"_s);
    // Written out in full, so this line has to change together with the program's version.
    QCOMPARE(record.appVersion, u"1.0.25 (25)"_s);
    // The version depends on the machine, so only its three-part form is checked.
    QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(record.macOSVersion).hasMatch());
    QCOMPARE(record.activationPolicy, u"regular"_s);
    QCOMPARE(record.launchSource, u"xpc:svc"_s);
    // The enabled setting alone does not make this start count as one at login.
    QVERIFY(!record.launchedAtLoginHeuristic);
    QVERIFY(record.launchAtLoginEnabled);
    QCOMPARE(record.processID, qint32(QCoreApplication::applicationPid()));
    QCOMPARE(record.parentProcessID, qint32(getppid()));
    QCOMPARE(record.executablePath, QCoreApplication::applicationFilePath());
    QCOMPARE(record.processArguments, QCoreApplication::arguments());
    QCOMPARE(record.statusItemLength, -2.0);
    // An icon at the top right of a 1280 x 800 screen, counted from the bottom left.
    QCOMPARE(record.buttonFrame, u"{{1200, 776}, {24, 24}}"_s);
    // The vertical position is turned over: 800 - 0 - 24 = 776, while x and the size stay as they
    // were.
    QCOMPARE(record.buttonWindowFrame, u"{{1200, 776}, {24, 24}}"_s);
    QVERIFY(record.toJson());

    // Without a tray icon the record says so in its empty forms.
    const StartupDiagnostic bare = probe.makeDiagnostic(u"launch"_s, u"note"_s, ApplicationFacts {});
    QVERIFY(!bare.statusItemExists && !bare.statusButtonExists && !bare.buttonWindowExists);
    // Missing frames are left unset, which keeps them apart from a real frame at zero.
    QVERIFY(!bare.statusItemLength && !bare.statusItemVisible && !bare.buttonFrame && !bare.buttonWindowFrame);
}

// Creates the QCoreApplication that the record's executable path and arguments are taken from,
// without needing a display.
QTEST_GUILESS_MAIN(TestLaunchContextProbe)
#include "tst_launchcontextprobe.moc"
