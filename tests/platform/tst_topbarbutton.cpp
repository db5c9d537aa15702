/*
 * Runs a TopBarButton against a real dbus-daemon started for this test alone, and checks both
 * directions of their talk: calls the button makes on the program, and the place the program asks
 * of the button. Each test gets a fresh program on a numbered connection. showButton then puts a
 * FakeButton on the connection named "button" and waits until the program has seen it, and
 * callAsButton sends method calls from that connection. The program's object lives on the test's
 * thread, so calls to it are asynchronous and waited for in an event loop, while the fake answers
 * from a second thread.
 */
#include "platform/TopBarButton.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One interface of a description, as a list of its elements and their attributes in order, comments
// and layout left out: two descriptions of the same interface read the same.
QStringList interfaceElements(const QString &xml, const QString &name)
{
    QStringList elements;
    QXmlStreamReader reader(xml);
    bool inside = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Set afresh at each interface element, so the elements of the next interface are left out
        // without tracking end tags.
        if (reader.isStartElement() && reader.name() == u"interface"_s)
            inside = reader.attributes().value(u"name"_s) == name;
        // Annotations are skipped, so a description that carries them still equals one that does
        // not.
        if (!inside || !reader.isStartElement() || reader.name() == u"annotation"_s)
            continue;
        QStringList attributes;
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            attributes.append(attribute.name().toString() + u'=' + attribute.value().toString());
        // Attribute order means nothing in XML, so it is evened out: an arg with type="i" name="y"
        // reads "arg name=y type=i" whichever attribute came first.
        attributes.sort();
        elements.append(reader.name().toString() + u' ' + attributes.join(u' '));
    }
    return elements;
}

QString describedInterfaces()
{
    // The path comes in as a macro from the build. A file that cannot be opened gives an empty
    // string, which the size check in the test of the description turns into a failure.
    QFile file(QStringLiteral(HORALUNE_TOP_BAR_XML));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The extension's side, as a recording fake: the button's object, answering Rect with a set place. It
// lives on a thread of its own, so that the program's waiting call finds it answering.
class FakeButton : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.horalune.Horalune.TopBarButton")

public:
    // In the order Rect answers: x, y, width, height, scale.
    QList<QVariant> place { 1180, 0, 32, 32, 1.0 };

public Q_SLOTS:
    // QtDBus sends the return value as the first output and each non-const reference after it, so
    // the reply carries x, y, width, height and scale in that order.
    int Rect(int &y, int &width, int &height, double &scale)
    {
        y = place.at(1).toInt();
        width = place.at(2).toInt();
        height = place.at(3).toInt();
        scale = place.at(4).toDouble();
        return place.at(0).toInt();
    }
};

// Records a signal that comes over the bus.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    QList<bool> values;

public Q_SLOTS:
    void record(bool value)
    {
        values.append(value);
        // Lets a QSignalSpy wait for the delivery, since the D-Bus signal itself is not one a spy
        // can watch.
        Q_EMIT recorded();
    }

Q_SIGNALS:
    void recorded();
};

} // namespace

class TestTopBarButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void theProgramSpeaksTheDescribedInterface();
    void theButtonsNameSaysWhetherItIsThere();
    void callsFromTheButton();
    void callsFromAnotherProgramAreRefused();
    void theButtonsNewOwnerIsTheButton();
    void theButtonIsAskedWhereItIs();

private:
    // Sends a call to the program from the "button" connection, which must exist already, and
    // waits up to five seconds for the reply.
    QDBusMessage callAsButton(const QString &method, const QList<QVariant> &arguments = {},
        const QString &interface = u"app.horalune.Horalune.TopBar"_s);
    // A QVERIFY that fails in here leaves only this helper; the test that called it runs on.
    void showButton();

    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<TopBarButton> m_program;
    QThread m_buttonThread;
    // Lives on m_buttonThread once shown, and is null in tests that never show a button.
    FakeButton *m_button = nullptr;
    // Numbers the program's connections, so that "program1", "program2" and so on are never
    // reused.
    int m_connections = 0;
};

void TestTopBarButton::initTestCase()
{
    // A session bus of the test's own.
    m_daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address"_s });
    // The daemon prints its address once it is listening, so the first line is both the address
    // and the sign that connections will work.
    QVERIFY(m_daemon.waitForReadyRead(5000));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    m_buttonThread.start();
}

void TestTopBarButton::init()
{
    // Each test's own connections: names and objects of an earlier one are gone.
    const QString name = u"program%1"_s.arg(++m_connections);
    m_program = std::make_unique<TopBarButton>(QDBusConnection::connectToBus(m_address, name),
        QStringList { u"Check for Updates..."_s, u"Quit Horalune"_s });
}

void TestTopBarButton::cleanup()
{
    // The program goes before its connection is dropped by name; the counter still holds the
    // number init gave it.
    m_program.reset();
    QDBusConnection::disconnectFromBus(u"program%1"_s.arg(m_connections));
    QDBusConnection::disconnectFromBus(u"button"_s);
    if (m_button) {
        // The object belongs to the other thread, so it is deleted by that thread's event loop and
        // not from here.
        m_button->deleteLater();
        m_button = nullptr;
    }
}

void TestTopBarButton::cleanupTestCase()
{
    m_buttonThread.quit();
    // A QThread must not be destroyed while it still runs.
    m_buttonThread.wait();
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void TestTopBarButton::showButton()
{
    // The spy is in place before the name is taken, so the change cannot slip past it.
    QSignalSpy presence(m_program.get(), &TopBarButton::presenceChanged);
    m_button = new FakeButton;
    // Moved before it is registered, so that calls arriving from the bus are run on the button's
    // thread.
    m_button->moveToThread(&m_buttonThread);
    QDBusConnection button = QDBusConnection::connectToBus(m_address, u"button"_s);
    // The object is put on the bus before the name: a program that reacts to the name at once
    // already finds Rect there.
    QVERIFY(button.registerObject(TopBarButton::buttonPath, m_button, QDBusConnection::ExportAllSlots));
    QVERIFY(button.registerService(TopBarButton::buttonService));
    QVERIFY(presence.wait(5000));
    QVERIFY(m_program->isPresent());
}

QDBusMessage TestTopBarButton::callAsButton(const QString &method, const QList<QVariant> &arguments, const QString &interface)
{
    // connectToBus with a name already in use returns that connection, so this reads the program's
    // own unique bus name and opens nothing new.
    QDBusMessage call = QDBusMessage::createMethodCall(QDBusConnection::connectToBus(m_address,
        u"program%1"_s.arg(m_connections)).baseService(), TopBarButton::objectPath, interface, method);
    call.setArguments(arguments);
    // A blocking call would hold up the very thread that has to answer it.
    QDBusPendingCallWatcher watcher(QDBusConnection(u"button"_s).asyncCall(call));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    // A reply that is already in needs no wait. After a timeout the returned message is an invalid
    // one without arguments, so the callers' value(0) gives an empty value.
    if (!watcher.isFinished())
        finished.wait(5000);
    return watcher.reply();
}

void TestTopBarButton::theProgramSpeaksTheDescribedInterface()
{
    // The program's object, introspected on the bus, is the interface its description in the tree holds.
    QDBusConnection::connectToBus(m_address, u"button"_s);
    const QString introspected
        = callAsButton(u"Introspect"_s, {}, u"org.freedesktop.DBus.Introspectable"_s).arguments().value(0).toString();
    const QStringList described = interfaceElements(describedInterfaces(), u"app.horalune.Horalune.TopBar"_s);
    // Two empty lists would compare equal, so an unreadable description must fail here first.
    QVERIFY(described.size() > 10);
    QCOMPARE(interfaceElements(introspected, u"app.horalune.Horalune.TopBar"_s), described);
    // The fake button speaks its part of the same description.
    QVERIFY(interfaceElements(describedInterfaces(), TopBarButton::buttonInterface).contains(u"method name=Rect"_s));
}

void TestTopBarButton::theButtonsNameSaysWhetherItIsThere()
{
    QVERIFY(!m_program->isPresent());
    showButton();
    // Made after showButton, so its first entry is the disappearance and not the arrival.
    QSignalSpy presence(m_program.get(), &TopBarButton::presenceChanged);
    // Only the name is given up; the connection stays open. Presence follows the name.
    QDBusConnection(u"button"_s).unregisterService(TopBarButton::buttonService);
    QVERIFY(presence.wait(5000));
    QCOMPARE(presence.first().first().toBool(), false);
    QVERIFY(!m_program->isPresent());
}

void TestTopBarButton::callsFromTheButton()
{
    showButton();
    QSignalSpy toggled(m_program.get(), &TopBarButton::toggleRequested);
    QSignalSpy outside(m_program.get(), &TopBarButton::pressedOutside);
    QSignalSpy entries(m_program.get(), &TopBarButton::menuEntryActivated);

    QCOMPARE(callAsButton(u"Toggle"_s, { 1180, 0, 32, 32, 2.0 }).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(toggled.size(), 1);
    const auto place = toggled.first().first().value<TopBarButton::Place>();
    QCOMPARE(place.rect, QRect(1180, 0, 32, 32));
    QCOMPARE(place.scale, 2.0);
    // An empty rectangle or no scale is no place to open at.
    callAsButton(u"Toggle"_s, { 1180, 0, 0, 32, 1.0 });
    // The first of these calls has width 0 and this one scale 0.0; the count stays at the one good
    // Toggle.
    callAsButton(u"Toggle"_s, { 1180, 0, 32, 32, 0.0 });
    QCOMPARE(toggled.size(), 1);

    callAsButton(u"PressedOutside"_s);
    QCOMPARE(outside.size(), 1);

    QCOMPARE(callAsButton(u"MenuLabels"_s).arguments().value(0).toStringList(),
        QStringList({ u"Check for Updates..."_s, u"Quit Horalune"_s }));
    // The suffix makes the argument an unsigned D-Bus integer; a plain int would be sent with
    // another signature.
    callAsButton(u"ActivateMenuEntry"_s, { 1u });
    // With two labels there is no entry 7, so the count below stays at 1.
    callAsButton(u"ActivateMenuEntry"_s, { 7u });
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().first().toInt(), 1);

    // The panel's state, as a property and as a signal on the bus.
    SignalRecorder recorder;
    // The empty service name takes the signal from any sender that has this path and interface.
    QVERIFY(QDBusConnection(u"button"_s).connect(QString(), TopBarButton::objectPath,
        u"app.horalune.Horalune.TopBar"_s, u"PanelShownChanged"_s, &recorder, SLOT(record(bool))));
    // The bus takes the button's match rule before its next call: the signal is routed to it after that.
    QVERIFY(QDBusConnection(u"button"_s).interface()->isServiceRegistered(u"org.freedesktop.DBus"_s));
    QSignalSpy relayed(&recorder, &SignalRecorder::recorded);
    m_program->setPanelShown(true);
    // The state is already true, and the recorder is expected to hold one value for the two calls.
    m_program->setPanelShown(true);
    QVERIFY(relayed.wait(5000));
    QCOMPARE(recorder.values, QList<bool> { true });
    // Properties.Get answers with a variant, so the bool is unwrapped from a QDBusVariant.
    const QDBusMessage property = callAsButton(u"Get"_s, { u"app.horalune.Horalune.TopBar"_s, u"PanelShown"_s },
        u"org.freedesktop.DBus.Properties"_s);
    QCOMPARE(property.arguments().value(0).value<QDBusVariant>().variant().toBool(), true);
}

void TestTopBarButton::callsFromAnotherProgramAreRefused()
{
    showButton();
    QSignalSpy toggled(m_program.get(), &TopBarButton::toggleRequested);
    QSignalSpy entries(m_program.get(), &TopBarButton::menuEntryActivated);
    QDBusConnection other = QDBusConnection::connectToBus(m_address, u"other"_s);
    // The arguments are ones the button could send, so what is refused is the caller and not the
    // content.
    for (const auto &[method, arguments] : QList<std::pair<QString, QList<QVariant>>> {
             { u"Toggle"_s, { 1180, 0, 32, 32, 1.0 } }, { u"ActivateMenuEntry"_s, { 1u } } }) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QDBusConnection::connectToBus(m_address, u"program%1"_s.arg(m_connections)).baseService(),
            TopBarButton::objectPath, u"app.horalune.Horalune.TopBar"_s, method);
        call.setArguments(arguments);
        QDBusPendingCallWatcher watcher(other.asyncCall(call));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        QVERIFY(watcher.isFinished() || finished.wait(5000));
        QCOMPARE(watcher.error().type(), QDBusError::AccessDenied);
    }
    QVERIFY(toggled.isEmpty());
    QVERIFY(entries.isEmpty());
    // cleanup knows only the program's and the button's connections, so a test closes its extra
    // ones itself.
    QDBusConnection::disconnectFromBus(u"other"_s);
}

void TestTopBarButton::theButtonsNewOwnerIsTheButton()
{
    // The shell restarted: another connection takes the button's name. Calls are taken from the owner
    // the program saw last, the earlier one's refused.
    showButton();
    // One spy serves both changes: the first wait sees the name go, the second sees it come back
    // under the new owner.
    QSignalSpy presence(m_program.get(), &TopBarButton::presenceChanged);
    QDBusConnection(u"button"_s).unregisterService(TopBarButton::buttonService);
    QVERIFY(presence.wait(5000));
    QDBusConnection restarted = QDBusConnection::connectToBus(m_address, u"restarted"_s);
    QVERIFY(restarted.registerService(TopBarButton::buttonService));
    QVERIFY(presence.wait(5000));
    QSignalSpy toggled(m_program.get(), &TopBarButton::toggleRequested);
    const auto toggleFrom = [this](const QString &connection) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QDBusConnection::connectToBus(m_address, u"program%1"_s.arg(m_connections)).baseService(),
            TopBarButton::objectPath, u"app.horalune.Horalune.TopBar"_s, u"Toggle"_s);
        call.setArguments({ 1180, 0, 32, 32, 1.0 });
        QDBusPendingCallWatcher watcher(QDBusConnection(connection).asyncCall(call));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        if (!watcher.isFinished())
            finished.wait(5000);
        return watcher.error().type();
    };
    // This connection is still open and did own the name before, yet that earns it nothing now.
    QCOMPARE(toggleFrom(u"button"_s), QDBusError::AccessDenied);
    QCOMPARE(toggleFrom(u"restarted"_s), QDBusError::NoError);
    // The one accepted call is the new owner's.
    QCOMPARE(toggled.size(), 1);
    QDBusConnection::disconnectFromBus(u"restarted"_s);
}

void TestTopBarButton::theButtonIsAskedWhereItIs()
{
    // Without a button there is nobody to ask, and the result is empty.
    QVERIFY(!m_program->place());
    showButton();
    // The fake's reply of 1180, 0, 32, 32 and 1.0 comes back as the rectangle and the scale
    // checked below.
    const std::optional<TopBarButton::Place> place = m_program->place();
    QVERIFY(place);
    QCOMPARE(place->rect, QRect(1180, 0, 32, 32));
    QCOMPARE(place->scale, 1.0);
}

QTEST_GUILESS_MAIN(TestTopBarButton)
#include "tst_topbarbutton.moc"
