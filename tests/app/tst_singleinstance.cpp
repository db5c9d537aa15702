#include "app/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>

#include <future>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Each test on its own runtime, cache and temporary folders, without a session bus.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void theFolderIsTheUsersAlone_data();
    void theFolderIsTheUsersAlone();
    void aSecondStartHandsItsCommandOver();
    void oneProgramPerDisplay_data();
    void oneProgramPerDisplay();
    void anEndlessLineIsCutOff();
    void aSilentClientIsDropped();
    void aFloodOnOneConnectionIsTakenInTurns();
    void theServerListensAgainAfterItClosed();

private:
    QString socketPath() const { return m_root->filePath(u"runtime/horalune-_single-instance-test.socket"_s); }
    // A later start, in a thread of its own so that this one can answer it, as another process would.
    static SingleInstance::Start startAnother(InstanceCommand command)
    {
        auto started = std::async(std::launch::async, [command] { return SingleInstance().claim(command); });
        while (started.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return started.get();
    }
    std::unique_ptr<QTemporaryDir> m_root;
    QByteArray m_temporaryFolder;
};

void TestSingleInstance::initTestCase()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // The socket's name is made from this value: anEndlessLineIsCutOff() connects to a path that
    // holds it with the colon turned into an underscore.
    qputenv("DISPLAY", ":single-instance-test");
    // Kept because init() points TMPDIR into the test's own folder each time.
    m_temporaryFolder = qgetenv("TMPDIR");
}

void TestSingleInstance::init()
{
    // The last test's folder is removed first, and TMPDIR with it, as it lay inside. The old value
    // has to be back before the next QTemporaryDir is made, or that would look for its place in a
    // folder that is gone.
    m_root.reset();
    qputenv("TMPDIR", m_temporaryFolder);
    m_root = std::make_unique<QTemporaryDir>();
    for (const char *folder : { "runtime", "cache", "tmp" })
        QVERIFY(QDir(m_root->path()).mkpath(QString::fromLatin1(folder)));
    // The XDG rules want the runtime folder open to its owner alone (0700), while mkpath leaves
    // the mode to the umask.
    QFile::setPermissions(m_root->filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root->filePath(u"runtime"_s)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root->filePath(u"cache"_s)));
    qputenv("TMPDIR", QFile::encodeName(m_root->filePath(u"tmp"_s)));
}

void TestSingleInstance::theFolderIsTheUsersAlone_data()
{
    QTest::addColumn<QStringList>("othersOwn"); // folders made first and given to another user
    QTest::addColumn<QString>("expected"); // below the root; empty: none
    QTest::newRow("the runtime folder") << QStringList() << u"runtime"_s;
    // Qt's own fallback, runtime-<user> in the temporary folder, is squatted too.
    QTest::newRow("runtime folders taken by another user")
        << QStringList { u"runtime"_s, u"tmp/runtime-%1"_s.arg(qEnvironmentVariable("USER", u"root"_s)) }
        << u"cache/Horalune"_s;
    QTest::newRow("every folder taken by another user")
        << QStringList { u"runtime"_s, u"tmp/runtime-%1"_s.arg(qEnvironmentVariable("USER", u"root"_s)),
               u"cache/Horalune"_s }
        << QString();
}

void TestSingleInstance::theFolderIsTheUsersAlone()
{
    QFETCH(QStringList, othersOwn);
    QFETCH(QString, expected);
    if (!othersOwn.isEmpty() && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    for (const QString &folder : othersOwn) {
        const QString path = m_root->filePath(folder);
        QVERIFY(QDir().mkpath(path));
        // The owner changes but the folder stays writable for everyone, so a program that merely
        // tried to write there would accept it; the owner has to be looked at.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                | QFile::WriteOther | QFile::ExeOther);
    }
    QString error;
    const QString folder = SingleInstance::privateFolder(&error);
    QCOMPARE(folder, expected.isEmpty() ? QString() : m_root->filePath(expected));
    // An error text is expected exactly when no folder is found.
    QCOMPARE(error.isEmpty(), !expected.isEmpty());
    SingleInstance instance;
    QCOMPARE(instance.claim(InstanceCommand::show),
        expected.isEmpty() ? SingleInstance::Start::failed : SingleInstance::Start::running);
    // Nothing lands in a folder that another user can reach.
    for (const QString &other : othersOwn)
        QVERIFY(QDir(m_root->filePath(other)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestSingleInstance::aSecondStartHandsItsCommandOver()
{
    SingleInstance first;
    QCOMPARE(first.claim(InstanceCommand::show), SingleInstance::Start::running);
    first.takeCommands();
    // Set up before the other start, as the command arrives while startAnother() turns the event
    // loop. Nothing waits after it, so the command has to be delivered by the time that start
    // reports handedOver.
    QSignalSpy received(&first, &SingleInstance::commandReceived);
    QCOMPARE(startAnother(InstanceCommand::toggle), SingleInstance::Start::handedOver);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().value<InstanceCommand>(), InstanceCommand::toggle);
}

void TestSingleInstance::oneProgramPerDisplay_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("later");
    QTest::addColumn<SingleInstance::Start>("expected");
    // A desktop's shortcut runs its commands with the screen number in DISPLAY (XFCE's does).
    QTest::newRow("screen number added") << QByteArray(":7") << QByteArray(":7.0") << SingleInstance::Start::handedOver;
    QTest::newRow("screen number left out") << QByteArray(":7.0") << QByteArray(":7") << SingleInstance::Start::handedOver;
    // One name begins with the other, so comparing beginnings would take them for the same
    // display.
    QTest::newRow("another display") << QByteArray(":7") << QByteArray(":70") << SingleInstance::Start::running;
}

void TestSingleInstance::oneProgramPerDisplay()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, later);
    QFETCH(SingleInstance::Start, expected);
    const QByteArray display = qgetenv("DISPLAY");
    // A failed QCOMPARE returns from the test at once, so a guard puts DISPLAY back; the socket
    // path in anEndlessLineIsCutOff() relies on it.
    auto restore = qScopeGuard([&] { qputenv("DISPLAY", display); });
    qputenv("DISPLAY", first);
    SingleInstance running;
    QCOMPARE(running.claim(InstanceCommand::show), SingleInstance::Start::running);
    running.takeCommands();
    qputenv("DISPLAY", later);
    QCOMPARE(startAnother(InstanceCommand::toggle), expected);
}

// A client that sends a line without end is cut off after a few bytes; the next command still works.
void TestSingleInstance::anEndlessLineIsCutOff()
{
    SingleInstance running;
    QCOMPARE(running.claim(InstanceCommand::show), SingleInstance::Start::running);
    running.takeCommands();
    QSignalSpy received(&running, &SingleInstance::commandReceived);
    QLocalSocket flood;
    flood.connectToServer(socketPath());
    QVERIFY(flood.waitForConnected(2000));
    const QByteArray chunk(64 * 1024, 'x');
    qint64 sent = 0;
    while (flood.state() == QLocalSocket::ConnectedState && sent < 64 * 1024 * 1024) {
        sent += flood.write(chunk);
        flood.waitForBytesWritten(100);
        QCoreApplication::processEvents();
    }
    QVERIFY2(sent < 8 * 1024 * 1024, "the program kept reading");
    QVERIFY(received.isEmpty());

    QCOMPARE(startAnother(InstanceCommand::hide), SingleInstance::Start::handedOver);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().value<InstanceCommand>(), InstanceCommand::hide);
}

// A client that connects and says nothing is dropped: it holds none of the program's descriptors for long.
void TestSingleInstance::aSilentClientIsDropped()
{
    SingleInstance running;
    QCOMPARE(running.claim(InstanceCommand::show), SingleInstance::Start::running);
    running.takeCommands();
    QLocalSocket silent;
    silent.connectToServer(socketPath());
    QVERIFY(silent.waitForConnected(2000));
    QSignalSpy dropped(&silent, &QLocalSocket::disconnected);
    QVERIFY(dropped.wait(SingleInstance::silentClientWait * 3));
}

// Thousands of commands in one write are taken a few at a time: each pass of the event loop takes a
// turn, so the rest of the program (and other starts) go on meanwhile; all of them are answered.
void TestSingleInstance::aFloodOnOneConnectionIsTakenInTurns()
{
    SingleInstance running;
    QCOMPARE(running.claim(InstanceCommand::show), SingleInstance::Start::running);
    running.takeCommands();
    QSignalSpy received(&running, &SingleInstance::commandReceived);
    constexpr int flooded = 2000;
    QLocalSocket flood;
    flood.connectToServer(socketPath());
    QVERIFY(flood.waitForConnected(2000));
    flood.write(QByteArray("Toggle\n").repeated(flooded));
    QVERIFY(flood.waitForBytesWritten(2000));
    QElapsedTimer waited;
    waited.start();
    while (received.size() < flooded && !waited.hasExpired(10000)) {
        const qsizetype before = received.size();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QVERIFY2(received.size() - before <= 2 * SingleInstance::commandsPerTurn, "one pass took the whole flood");
    }
    QCOMPARE(received.size(), flooded);
    QCOMPARE(startAnother(InstanceCommand::hide), SingleInstance::Start::handedOver);
}

// Qt closes a server whose accept() failed (no descriptor left) and removes its socket: the program
// listens again, and later starts reach it.
void TestSingleInstance::theServerListensAgainAfterItClosed()
{
    SingleInstance running;
    QCOMPARE(running.claim(InstanceCommand::show), SingleInstance::Start::running);
    running.takeCommands();
    QLocalServer *server = nullptr;
    for (QLocalServer *candidate : QCoreApplication::instance()->findChildren<QLocalServer *>()) {
        if (candidate->fullServerName() == socketPath())
            server = candidate;
    }
    QVERIFY(server);
    server->close();
    QLocalServer::removeServer(socketPath());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socketPath()), SingleInstance::listenCheck * 3);
    QSignalSpy received(&running, &SingleInstance::commandReceived);
    QCOMPARE(startAnother(InstanceCommand::toggle), SingleInstance::Start::handedOver);
    QCOMPARE(received.size(), 1);
}

// No GUI application is made, so the invented DISPLAY is never opened; the event loop the sockets
// need is there all the same.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
