#include "platform/XfconfCustomShortcuts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

// An xfconfd that takes every call and never answers it.
class SilentXfconf : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")

public:
    std::atomic<int> calls = 0;

public Q_SLOTS:
    QVariantMap GetAllProperties(const QString &, const QString &, const QDBusMessage &message)
    {
        ++calls;
        message.setDelayedReply(true);
        return {};
    }
    QDBusVariant GetProperty(const QString &, const QString &, const QDBusMessage &message)
    {
        ++calls;
        message.setDelayedReply(true);
        return {};
    }
};

} // namespace

// XFCE's shortcuts where xfconfd does not answer: one wait, then none.
class TestXfconfCustomShortcuts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aDaemonThatNeverAnswersCostsOneWait();

private:
    QProcess m_daemon;
    QThread m_xfconfThread;
    SilentXfconf *m_xfconf = nullptr;
};

void TestXfconfCustomShortcuts::initTestCase()
{
    // A session bus of the test's own, the program's session bus.
    m_daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address"_s });
    QVERIFY(m_daemon.waitForReadyRead(5000));
    const QByteArray address = m_daemon.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // The silent daemon answers on a thread of its own, as another process would.
    m_xfconfThread.start();
    m_xfconf = new SilentXfconf;
    m_xfconf->moveToThread(&m_xfconfThread);
    QDBusConnection xfconf = QDBusConnection::connectToBus(QString::fromUtf8(address), u"xfconf"_s);
    QVERIFY(xfconf.registerObject(u"/org/xfce/Xfconf"_s, m_xfconf, QDBusConnection::ExportAllSlots));
    QVERIFY(xfconf.registerService(u"org.xfce.Xfconf"_s));
}

void TestXfconfCustomShortcuts::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(u"xfconf"_s);
    m_xfconfThread.quit();
    m_xfconfThread.wait();
    delete m_xfconf;
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void TestXfconfCustomShortcuts::aDaemonThatNeverAnswersCostsOneWait()
{
    const auto store = XfconfCustomShortcuts::forDesktop(u"XFCE"_s, u"/usr/bin/horalune --toggle"_s);
    QVERIFY(store);
    QCOMPARE(store->binding(), std::nullopt);
    QCOMPARE(m_xfconf->calls.load(), 1);
    // Asked again, and written: the daemon is not asked again, and nothing is said to be written.
    QCOMPARE(store->binding(), std::nullopt);
    QVERIFY(!store->isTaken(u"<Primary><Alt>space"_s));
    QVERIFY(!store->write(u"<Primary><Alt>space"_s, u"/usr/bin/horalune --toggle"_s));
    QCOMPARE(m_xfconf->calls.load(), 1);
}

QTEST_GUILESS_MAIN(TestXfconfCustomShortcuts)
#include "tst_xfconfcustomshortcuts.moc"
