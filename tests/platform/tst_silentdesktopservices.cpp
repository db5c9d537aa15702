/*
 * Checks what the program does when desktop services accept its D-Bus calls but never reply. The
 * suite starts a bus daemon of its own, makes it the session bus and puts counting services on it
 * under the names that the program calls. The tests compare those counters: after one unanswered
 * call a service must not be called again until its name has a new owner. The bus address has to
 * be set before anything opens the session bus, because Qt keeps that connection for the whole
 * process.
 */
#include "OutputCapture.h"
#include "platform/DesktopServiceCall.h"
#include "platform/KGlobalAccelHotkeyBackend.h"
#include "platform/TopBarButton.h"
#include "platform/XfconfCustomShortcuts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

// A desktop service that takes every call on every path and never answers one.
class SilentService : public QDBusVirtualObject
{
public:
    // Raised on the service thread and read on the test's thread, hence atomic.
    std::atomic<int> calls = 0;

    // Returning true tells QtDBus that the message was handled. With false it would send an error
    // reply by itself, and the caller would get an answer at once and have nothing to wait for.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.type() == QDBusMessage::MethodCallMessage)
            ++calls;
        return true;
    }
    QString introspect(const QString &) const override { return {}; }
};

} // namespace

// Desktop services that take calls and never answer them: each costs the program one wait, and is
// asked again once another process holds its name.
class TestSilentDesktopServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aSilentServiceIsAskedAgainOnlyOnceItRestarted();
    void eachDesktopServiceCostsOneWait_data();
    void eachDesktopServiceCostsOneWait();

private:
    // A silent service on a connection of its own, answering (or not) on a thread of its own, as
    // another process would.
    SilentService *startSilent(const QString &connectionName, const QStringList &services);

    QProcess m_daemon;
    QString m_address;
    QThread m_serviceThread;
    // Owned here, as the services have no parent; cleanupTestCase deletes them.
    QList<SilentService *> m_services;
};

void TestSilentDesktopServices::initTestCase()
{
    // A session bus of the test's own, the program's session bus.
    m_daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address"_s });
    QVERIFY(m_daemon.waitForReadyRead(5000));
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    QVERIFY(!m_address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    m_serviceThread.start();
}

void TestSilentDesktopServices::cleanupTestCase()
{
    // These are the connection names passed to startSilent. They are closed before the thread
    // stops and the services are deleted, so no further call can reach an object that is going
    // away.
    for (const char *name : { "silent", "restarted", "desktop" })
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    m_serviceThread.quit();
    // The services live on this thread; it must have ended before they can be deleted from the
    // test's thread.
    m_serviceThread.wait();
    qDeleteAll(m_services);
    m_daemon.kill();
    m_daemon.waitForFinished();
}

SilentService *TestSilentDesktopServices::startSilent(const QString &connectionName, const QStringList &services)
{
    auto *service = new SilentService;
    // Listed at once, so the service is freed even when one of the steps below fails and returns
    // null.
    m_services.append(service);
    // Each connection has its own unique name on the bus, so to a caller its services look like
    // those of a separate process.
    QDBusConnection connection = QDBusConnection::connectToBus(m_address, connectionName);
    if (!connection.registerVirtualObject(u"/"_s, service, QDBusConnection::SubPath))
        return nullptr;
    // Done before the names are registered, so a call made to one of them finds the object on its
    // own thread. The test's thread is busy waiting during such a call and could not count it.
    service->moveToThread(&m_serviceThread);
    for (const QString &name : services) {
        if (!connection.registerService(name))
            return nullptr;
    }
    return service;
}

void TestSilentDesktopServices::aSilentServiceIsAskedAgainOnlyOnceItRestarted()
{
    const QString name = u"org.example.Silent"_s;
    SilentService *silent = startSilent(u"silent"_s, { name });
    QVERIFY(silent);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage call = QDBusMessage::createMethodCall(name, u"/"_s, u"org.example.Silent"_s, u"Ask"_s);
    QDBusMessage first;
    QDBusMessage second;
    const QByteArray log = outputOf(STDERR_FILENO, [&] {
        first = callDesktopService(bus, call, 200, u"The example did not answer"_s);
        second = callDesktopService(bus, call, 200, u"The example did not answer"_s);
    });
    QCOMPARE(first.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(second.type(), QDBusMessage::ErrorMessage);
    // Both calls ended in an error, but only the first reached the service; the second was refused
    // without being sent. The message is likewise logged once.
    QCOMPARE(silent->calls.load(), 1);
    QCOMPARE(log.count("The example did not answer"), 1);

    // Another process takes the name: it is asked.
    QVERIFY(QDBusConnection(u"silent"_s).unregisterService(name));
    SilentService *restarted = startSilent(u"restarted"_s, { name });
    QVERIFY(restarted);
    callDesktopService(bus, call, 200, u"The example did not answer"_s);
    QCOMPARE(restarted->calls.load(), 1);
    // The old service is still running, so its unchanged count shows that the call went to the new
    // owner alone.
    QCOMPARE(silent->calls.load(), 1);
}

void TestSilentDesktopServices::eachDesktopServiceCostsOneWait_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::newRow("xfconfd") << u"xfconf"_s;
    QTest::newRow("KDE's global shortcuts") << u"kglobalaccel"_s;
    QTest::newRow("Horalune's top-bar button") << u"top bar"_s;
}

void TestSilentDesktopServices::eachDesktopServiceCostsOneWait()
{
    QFETCH(QString, desktop);
    // Static, so the service and its three names are set up by the first row that runs and shared
    // by the later ones; registering them again on each row would be a second setup under the same
    // connection name.
    static SilentService *const silent = startSilent(u"desktop"_s,
        { u"org.xfce.Xfconf"_s, KGlobalAccelHotkeyBackend::serviceName, TopBarButton::buttonService });
    QVERIFY(silent);
    // The counter goes on from row to row, so each row is measured against its own start: if the
    // first leaves it at 1, the second must end at 2.
    const int before = silent->calls.load();
    if (desktop == u"xfconf"_s) {
        const auto store = XfconfCustomShortcuts::forDesktop(DesktopSession(u"XFCE"_s), u"/usr/bin/horalune --toggle"_s);
        QVERIFY(store);
        QCOMPARE(store->binding(), std::nullopt);
        // Asked again, and written: the daemon is not asked again, and nothing is said to be written.
        QCOMPARE(store->binding(), std::nullopt);
        QVERIFY(!store->isTaken(u"<Primary><Alt>space"_s));
        QVERIFY(!store->write(u"<Primary><Alt>space"_s, u"/usr/bin/horalune --toggle"_s));
    } else if (desktop == u"kglobalaccel"_s) {
        KGlobalAccelHotkeyBackend backend;
        // Both attempts must report failure, and with the unregistering after them they may cost
        // only one call in all.
        QVERIFY(!backend.registerHotkey(49, 0x0100, 1));
        QVERIFY(!backend.registerHotkey(49, 0x0100, 1));
        backend.unregisterHotkey();
    } else {
        TopBarButton button(QDBusConnection::sessionBus(), {});
        // The button counts as present although its service never answers; only its place stays
        // unknown.
        QVERIFY(button.isPresent());
        QCOMPARE(button.place(), std::nullopt);
        QCOMPARE(button.place(), std::nullopt);
    }
    QCOMPARE(silent->calls.load(), before + 1);
}

QTEST_GUILESS_MAIN(TestSilentDesktopServices)
#include "tst_silentdesktopservices.moc"
