#include "app/TrayProtocol.h"

#include <QSignalSpy>
#include <QtTest>

class TestTrayProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheTray();
};

void TestTrayProtocol::followsTheTray()
{
    bool hostRegistered = false;
    TrayProtocolChooser chooser([&hostRegistered] { return hostRegistered; });
    QSignalSpy recreated(&chooser, &TrayProtocolChooser::iconNeedsRecreating);
    // No StatusNotifierItem host: Qt's XEmbed icon, which waits for any XEmbed tray.
    QCOMPARE(chooser.current(), TrayProtocol::xembed);
    chooser.trayChanged();
    QCOMPARE(recreated.size(), 0);

    // A panel with a host starts: the program's own item.
    hostRegistered = true;
    chooser.trayChanged();
    QCOMPARE(chooser.current(), TrayProtocol::statusNotifierItem);
    QCOMPARE(recreated.size(), 1);
    QCOMPARE(recreated.last().first().value<TrayProtocol>(), TrayProtocol::statusNotifierItem);

    // The panel restarts with a new watcher: the item registers anew.
    chooser.trayChanged();
    QCOMPARE(recreated.size(), 2);

    // The host goes away: back to the XEmbed icon, once.
    hostRegistered = false;
    chooser.trayChanged();
    chooser.trayChanged();
    QCOMPARE(chooser.current(), TrayProtocol::xembed);
    QCOMPARE(recreated.size(), 3);
    QCOMPARE(recreated.last().first().value<TrayProtocol>(), TrayProtocol::xembed);

    // A host already there at start.
    hostRegistered = true;
    QCOMPARE(TrayProtocolChooser([&hostRegistered] { return hostRegistered; }).current(),
        TrayProtocol::statusNotifierItem);
}

QTEST_GUILESS_MAIN(TestTrayProtocol)
#include "tst_trayprotocol.moc"
