/*
 * Checks how the hour format a desktop keeps in GSettings becomes an HourCycle, both when a
 * DesktopClockFormat is built and when the key changes during its life. The table test writes a
 * row's value first and then builds a fresh object; the live test keeps one object and alters the
 * key under it. All of this shares one store for the whole process, so a value written by one row
 * is still there for the rows and the test after it.
 */
#include "platform/DesktopClockFormat.h"

#include <QtTest>

#undef signals
#include <gio/gio.h>

using namespace Qt::Literals::StringLiterals;

// The desktops' real schemas, over a store in memory: nothing of the user's own settings is touched.
class TestDesktopClockFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to come before the first GSettings object: GLib picks its backend once per process, so a
    // later change of the variable would have no effect.
    void initTestCase() { qputenv("GSETTINGS_BACKEND", "memory"); }
    void eachDesktopsChoice_data();
    void eachDesktopsChoice();
    void followsAChangeLive();
};

void TestDesktopClockFormat::eachDesktopsChoice_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("schema"); // empty: nothing is written
    QTest::addColumn<QString>("key");
    // A QVariant because GNOME's key holds a string and Cinnamon's a boolean; its type also picks
    // the setter below.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<HourCycle>("expected");
    const QString gnome = u"org.gnome.desktop.interface"_s;
    const QString cinnamon = u"org.cinnamon.desktop.interface"_s;
    QTest::newRow("GNOME, 24h") << u"GNOME"_s << gnome << u"clock-format"_s << QVariant(u"24h"_s)
                                << HourCycle::twentyFourHour;
    QTest::newRow("Ubuntu's GNOME, 12h") << u"ubuntu:GNOME"_s << gnome << u"clock-format"_s << QVariant(u"12h"_s)
                                         << HourCycle::twelveHour;
    QTest::newRow("Cinnamon, 24 hours") << u"X-Cinnamon"_s << cinnamon << u"clock-use-24h"_s << QVariant(true)
                                        << HourCycle::twentyFourHour;
    QTest::newRow("Cinnamon, 12 hours") << u"X-Cinnamon"_s << cinnamon << u"clock-use-24h"_s << QVariant(false)
                                        << HourCycle::twelveHour;
    // GNOME's key set, but another desktop runs: its own rule holds.
    QTest::newRow("KDE: the locale of LC_TIME") << u"KDE"_s << gnome << u"clock-format"_s << QVariant(u"24h"_s)
                                                << HourCycle::locale;
    // In a full run GNOME's key still holds "24h" from the row above, so the locale is expected
    // here in spite of a stored choice.
    QTest::newRow("no desktop") << QString() << QString() << QString() << QVariant() << HourCycle::locale;
}

void TestDesktopClockFormat::eachDesktopsChoice()
{
    QFETCH(QString, desktop);
    QFETCH(QString, schema);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(HourCycle, expected);
    if (!schema.isEmpty()) {
        GSettings *settings = g_settings_new(schema.toUtf8().constData());
        // The setter must match the key's type in the schema; GSettings refuses a string for a
        // boolean key.
        if (value.typeId() == QMetaType::Bool)
            g_settings_set_boolean(settings, key.toUtf8().constData(), value.toBool());
        else
            g_settings_set_string(settings, key.toUtf8().constData(), value.toString().toUtf8().constData());
        g_object_unref(settings);
    }
    QCOMPARE(DesktopClockFormat(DesktopSession(desktop)).hourCycle(), expected);
}

void TestDesktopClockFormat::followsAChangeLive()
{
    GSettings *settings = g_settings_new("org.gnome.desktop.interface");
    // The table's rows may have left "24h" in this key. Starting from "12h" makes the first write
    // below a real change.
    g_settings_set_string(settings, "clock-format", "12h");
    DesktopClockFormat format(DesktopSession(u"GNOME"_s));
    QList<HourCycle> changes;
    format.onChanged([&changes](HourCycle cycle) { changes.append(cycle); });
    g_settings_set_string(settings, "clock-format", "24h");
    // The notice may need the event loop, which QTRY_COMPARE keeps running while it waits.
    // Comparing the whole list also shows that the "12h" read at the start was not reported as a
    // change.
    QTRY_COMPARE(changes, QList { HourCycle::twentyFourHour });
    g_settings_set_string(settings, "clock-format", "12h");
    QTRY_COMPARE(changes, QList({ HourCycle::twentyFourHour, HourCycle::twelveHour }));
    g_object_unref(settings);
}

QTEST_GUILESS_MAIN(TestDesktopClockFormat)
#include "tst_desktopclockformat.moc"
