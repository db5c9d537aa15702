/*
 * Checks that DesktopSession splits the desktop list at its colons and finds a name only where it
 * equals a whole part, whatever the case.
 */
#include "platform/DesktopSession.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestDesktopSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runs_data()
    {
        QTest::addColumn<QString>("currentDesktop"); // as XDG_CURRENT_DESKTOP holds it
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Ubuntu's GNOME") << u"ubuntu:GNOME"_s << u"GNOME"_s << true;
        // The second part is what matches; the next row drops it and the answer turns to false.
        QTest::newRow("GNOME Flashback") << u"GNOME-Flashback:GNOME"_s << u"GNOME"_s << true;
        QTest::newRow("a part of a name is no desktop") << u"GNOME-Flashback"_s << u"GNOME"_s << false;
        QTest::newRow("Plasma, whatever the case") << u"KDE"_s << u"kde"_s << true;
        // The "X-" counts as part of the name, so a question about Cinnamon must spell it out.
        QTest::newRow("Cinnamon as it names itself") << u"X-Cinnamon"_s << u"Cinnamon"_s << false;
        // Splits into "", "", "XFCE" and "": the empty parts do not hide the real one.
        QTest::newRow("empty parts") << u"::XFCE:"_s << u"XFCE"_s << true;
        QTest::newRow("no desktop") << QString() << u"GNOME"_s << false;
    }

    void runs()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(QString, desktop);
        QFETCH(bool, runs);
        QCOMPARE(DesktopSession(currentDesktop).runs(desktop), runs);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
