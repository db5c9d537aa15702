/*
 * Checks the tray menu's entries and the item's signals for two kinds of host, told apart by
 * whether a left click opens the menu. Each row is tested twice over: first the layout is
 * flattened to a list of labels, then a StatusNotifierItem is switched to that kind of host and
 * sent clicks while signal spies count its answers.
 */
#include "platform/StatusNotifierItem.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The tray item's menu and clicks as each kind of host needs them.
class TestStatusNotifierMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set before an item is created, so that the test stays off the desktop's own session bus.
    void initTestCase() { qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); }
    void theMenuPerHost_data();
    void theMenuPerHost();
};

void TestStatusNotifierMenu::theMenuPerHost_data()
{
    QTest::addColumn<bool>("menuOnLeftClick");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("middleClickActivates");
    QTest::newRow("a host that activates on a left click")
        << false << QStringList { u"Check for Updates..."_s, u"separator"_s, u"Quit Horalune"_s } << false;
    QTest::newRow("GNOME Shell, whose left click opens the menu")
        << true << QStringList { u"Show Horalune"_s, u"Check for Updates..."_s, u"separator"_s, u"Quit Horalune"_s }
        << true;
}

void TestStatusNotifierMenu::theMenuPerHost()
{
    QFETCH(bool, menuOnLeftClick);
    QFETCH(QStringList, entries);
    QFETCH(bool, middleClickActivates);

    QStringList shown;
    for (const QDBusVariant &child : statusNotifierMenuLayout(menuOnLeftClick).children) {
        const auto entry = child.variant().value<DBusMenuLayoutItem>();
        shown.append(entry.properties.value(u"type"_s).toString() == u"separator"_s
                ? u"separator"_s
                : entry.properties.value(u"label"_s).toString());
    }
    QCOMPARE(shown, entries);

    StatusNotifierItem item;
    QSignalSpy changed(&item, &StatusNotifierItem::menuChanged);
    item.setMenuOnLeftClick(menuOnLeftClick);
    // The item starts with this setting off: true changes the menu and signals once, false changes
    // nothing.
    QCOMPARE(changed.size(), menuOnLeftClick ? 1 : 0);
    QSignalSpy activated(&item, &StatusNotifierItem::activated);
    QSignalSpy triggered(&item, &StatusNotifierItem::menuEntryTriggered);
    item.secondaryActivate(640, 12);
    QCOMPARE(activated.size(), middleClickActivates ? 1 : 0);
    // Where the menu lacks its "Show Horalune" entry, a click event for showPanel must be ignored.
    item.menuEvent(StatusNotifierItem::showPanel, u"clicked"_s);
    QCOMPARE(triggered.size(), menuOnLeftClick ? 1 : 0);
    item.menuEvent(StatusNotifierItem::quit, u"clicked"_s);
    // Read from the last signal, because showPanel may have been recorded before it.
    QCOMPARE(triggered.last().first().toInt(), int(StatusNotifierItem::quit));
}

QTEST_GUILESS_MAIN(TestStatusNotifierMenu)
#include "tst_statusnotifiermenu.moc"
