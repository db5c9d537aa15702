/*
 * Tests a global shortcut kept among the desktop's own custom shortcuts, from the text up to the
 * stored settings. AcceleratorText turns key codes and modifier bits into the desktop's spelling
 * and back; the backend uses a store to write, refuse, remove or compare a combination;
 * GSettingsCustomShortcuts is such a store over real schemas. The backend is tested over a fake
 * store, the GSettings store directly. In that last test each stage starts from the entries the
 * stage before it left, so its steps cannot be reordered freely.
 */
#include "platform/AcceleratorText.h"
#include "platform/DesktopShortcutHotkeyBackend.h"
#include "platform/GSettingsCustomShortcuts.h"

#include <QtTest>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint32 space = 49, keyK = 40, keyF1 = 122;
// Each modifier is a bit of its own, so they combine with "or": control and option give 0x1800,
// all four give 0x1b00.
constexpr quint32 cmd = 0x100, shift = 0x200, option = 0x800, control = 0x1000;

// The desktop's store as a test sets it up.
struct FakeStore : CustomShortcutStore
{
    // No value means the desktop has no entry at all; an empty string means an entry whose keys
    // were cleared. The backend must tell the two apart.
    std::optional<QString> entry;
    QStringList taken;
    // Counts calls, so that a test can tell a write that was skipped from one that stored an equal
    // text.
    int writes = 0;
    std::optional<QString> binding() const override { return entry; }
    bool write(const QString &accelerator, const QString &) override
    {
        ++writes;
        entry = accelerator;
        return true;
    }
    void remove() override { entry.reset(); }
    bool isTaken(const QString &accelerator) const override
    {
        // Compares what the texts mean and not how they are spelled, so "<Primary>" matches
        // "<Control>". Two unreadable texts would count as equal too, so the list should hold
        // readable ones.
        return std::any_of(taken.begin(), taken.end(),
            [&](const QString &text) { return AcceleratorText::parse(text) == AcceleratorText::parse(accelerator); });
    }
};

QStringList strv(GSettings *settings, const char *key)
{
    QStringList list;
    // The array belongs to the caller and ends with a null pointer. Its texts are copied before it
    // is freed, and an empty array gives an empty list.
    gchar **values = g_settings_get_strv(settings, key);
    for (gchar **value = values; *value; ++value)
        list.append(QString::fromUtf8(*value));
    g_strfreev(values);
    return list;
}

QString string(GSettings *settings, const char *key)
{
    // GSettings hands over a new string, which has to be freed after the copy is made.
    gchar *value = g_settings_get_string(settings, key);
    const QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

} // namespace

class TestDesktopShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void accelerators_data();
    void accelerators();
    void readsTheDesktopsSpellings_data();
    void readsTheDesktopsSpellings();
    void backendWritesRefusesAndRemoves();
    void followsWhatTheUserChangedInTheDesktop_data();
    void followsWhatTheUserChangedInTheDesktop();
    void toggleCommandIsOneShellWord();
    void gsettingsDesktops_data();
    void gsettingsDesktops();
};

// Qt Test calls this before the other tests, which matters because GLib settles on a backend at
// its first use and keeps it.
void TestDesktopShortcut::initTestCase()
{
    // The desktops' real schemas, over a store in memory: nothing of the user's own settings is touched.
    qputenv("GSETTINGS_BACKEND", "memory");
}

void TestDesktopShortcut::accelerators_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("accelerator");
    QTest::addColumn<QString>("portalTrigger");
    QTest::newRow("control alt space") << space << (control | option) << u"<Control><Alt>space"_s
                                       << u"CTRL+ALT+space"_s;
    // Both spellings name the modifiers in a fixed order that does not follow their bits: cmd is
    // the lowest bit, yet comes last as "<Super>" and "LOGO".
    QTest::newRow("every modifier") << keyK << (control | shift | option | cmd)
                                    << u"<Control><Shift><Alt><Super>k"_s << u"CTRL+SHIFT+ALT+LOGO+k"_s;
    QTest::newRow("function key") << keyF1 << cmd << u"<Super>F1"_s << u"LOGO+F1"_s;
}

void TestDesktopShortcut::accelerators()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, accelerator);
    QFETCH(QString, portalTrigger);
    QCOMPARE(AcceleratorText::fromCombination(keyCode, modifiers), accelerator);
    QCOMPARE(AcceleratorText::shortcutTrigger(keyCode, modifiers), portalTrigger);
    // The way back must give the same numbers: "<Control><Alt>space" returns key 49 with modifiers
    // 0x1800.
    QCOMPARE(AcceleratorText::toCombination(accelerator), std::optional(std::make_pair(keyCode, modifiers)));
}

void TestDesktopShortcut::readsTheDesktopsSpellings_data()
{
    QTest::addColumn<QString>("accelerator");
    QTest::addColumn<bool>("readable");
    QTest::newRow("XFCE's primary") << u"<Primary><Alt>space"_s << true;
    QTest::newRow("short names, upper case") << u"<Ctrl><Mod1>SPACE"_s << true;
    QTest::newRow("upper case letter") << u"<Control><Alt>K"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("disabled") << u"disabled"_s << false;
    // One modifier that cannot be read makes the whole text unreadable. Were it merely dropped,
    // this would pass for a bare space.
    QTest::newRow("hyper") << u"<Hyper>space"_s << false;
    QTest::newRow("unknown key") << u"<Control>nosuchkey"_s << false;
    QTest::newRow("unclosed") << u"<Control"_s << false;
}

void TestDesktopShortcut::readsTheDesktopsSpellings()
{
    QFETCH(QString, accelerator);
    QFETCH(bool, readable);
    const auto parsed = AcceleratorText::parse(accelerator);
    QCOMPARE(parsed.has_value(), readable);
    // The readable rows with a space all spell one combination, so they must parse to equal
    // values. The row with the letter K is checked only for being readable.
    if (readable && accelerator.contains(u"space"_s, Qt::CaseInsensitive))
        QCOMPARE(parsed, AcceleratorText::parse(u"<Control><Alt>space"_s));
}

void TestDesktopShortcut::backendWritesRefusesAndRemoves()
{
    auto store = std::make_unique<FakeStore>();
    // Taken before the pointer moves into the backend. The store itself stays where it is, so the
    // reference holds for as long as the backend lives.
    FakeStore &desktop = *store;
    desktop.taken = { u"<Super>F1"_s };
    DesktopShortcutHotkeyBackend backend(std::move(store), u"/usr/bin/horalune --toggle"_s);
    QVERIFY(backend.registerHotkey(space, control | option, 1));
    QCOMPARE(desktop.entry, std::optional(u"<Control><Alt>space"_s));
    // The desktop's own spelling of the same combination is left alone.
    desktop.entry = u"<Primary><Alt>space"_s;
    QVERIFY(backend.registerHotkey(space, control | option, 1));
    // Still one write after two registrations: the backend compared the combinations, not the
    // texts, and counted the second call as a success without touching the entry.
    QCOMPARE(desktop.writes, 1);
    // A combination the desktop uses for something else is refused and nothing is written.
    QVERIFY(!backend.registerHotkey(keyF1, cmd, 1));
    QCOMPARE(desktop.writes, 1);
    backend.unregisterHotkey();
    QVERIFY(!desktop.entry);
}

void TestDesktopShortcut::followsWhatTheUserChangedInTheDesktop_data()
{
    using Change = std::optional<std::optional<HotkeyCombination>>;
    QTest::addColumn<std::optional<QString>>("entry");
    QTest::addColumn<std::optional<HotkeyCombination>>("stored");
    // The outer optional says whether there is a change to take over, the inner one what it is: a
    // new combination, or none when the user switched the shortcut off in the desktop.
    QTest::addColumn<Change>("change");
    const HotkeyCombination controlAltSpace { space, control | option };
    const HotkeyCombination superK { keyK, cmd };
    QTest::newRow("no entry: written again") << std::optional<QString>() << std::optional(controlAltSpace) << Change();
    // Texts that differ but mean the same keys are no change; otherwise each desktop's own
    // spelling would look like an edit by the user.
    QTest::newRow("the same") << std::optional(u"<Primary><Alt>space"_s) << std::optional(controlAltSpace) << Change();
    QTest::newRow("changed there") << std::optional(u"<Super>k"_s) << std::optional(controlAltSpace)
                                   << Change(std::optional(superK));
    QTest::newRow("set there, none here") << std::optional(u"<Super>k"_s) << std::optional<HotkeyCombination>()
                                          << Change(std::optional(superK));
    // The entry exists but has no keys, so the stored combination is to be cleared. A missing
    // entry, as in the first row, reports no change instead.
    QTest::newRow("disabled there") << std::optional(u""_s) << std::optional(controlAltSpace)
                                    << Change(std::optional<HotkeyCombination>());
    QTest::newRow("disabled there, none here") << std::optional(u""_s) << std::optional<HotkeyCombination>() << Change();
    // The desktop's text cannot be turned into a stored combination. Reporting "no change" keeps
    // it from being mistaken for a shortcut switched off.
    QTest::newRow("a key the stored encoding lacks")
        << std::optional(u"<Control>XF86AudioPlay"_s) << std::optional(controlAltSpace) << Change();
}

void TestDesktopShortcut::followsWhatTheUserChangedInTheDesktop()
{
    using Change = std::optional<std::optional<HotkeyCombination>>;
    QFETCH(std::optional<QString>, entry);
    QFETCH(std::optional<HotkeyCombination>, stored);
    QFETCH(Change, change);
    auto store = std::make_unique<FakeStore>();
    store->entry = entry;
    const DesktopShortcutHotkeyBackend backend(std::move(store), u"horalune --toggle"_s);
    QCOMPARE(backend.changedByDesktop(stored), change);
}

void TestDesktopShortcut::toggleCommandIsOneShellWord()
{
    QCOMPARE(DesktopShortcutHotkeyBackend::toggleCommand(u"/usr/bin/horalune"_s), u"/usr/bin/horalune --toggle"_s);
    // Each odd character tests the quoting in its own way: the blank would split the path, the
    // apostrophe would end a single-quoted part, and a shell would expand the dollar name inside
    // double quotes.
    const QString command = DesktopShortcutHotkeyBackend::toggleCommand(u"/home/a b/it's $HOME/horalune"_s);
    // Desktops split the command as a shell does (g_shell_parse_argv).
    gchar **argv = nullptr;
    QVERIFY(g_shell_parse_argv(command.toUtf8().constData(), nullptr, &argv, nullptr));
    QCOMPARE(QString::fromUtf8(argv[0]), u"/home/a b/it's $HOME/horalune"_s);
    QCOMPARE(QString::fromUtf8(argv[1]), u"--toggle"_s);
    // The null pointer right after the second argument proves that the path did not break into
    // more words.
    QCOMPARE(argv[2], nullptr);
    g_strfreev(argv);
}

void TestDesktopShortcut::gsettingsDesktops_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("listSchema"); // empty: the desktop keeps no list
    QTest::addColumn<QString>("listKey");
    QTest::addColumn<bool>("listHoldsPaths");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("entrySchema");
    QTest::addColumn<QString>("commandKey");
    QTest::addColumn<QString>("desktopsOwn"); // a default binding of the desktop itself
    QTest::newRow("GNOME") << u"ubuntu:GNOME"_s << u"org.gnome.settings-daemon.plugins.media-keys"_s
                           << u"custom-keybindings"_s << true
                           << u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"_s
                           << u"org.gnome.settings-daemon.plugins.media-keys.custom-keybinding"_s << u"command"_s
                           << u"<Alt>Tab"_s;
    QTest::newRow("Cinnamon") << u"X-Cinnamon"_s << u"org.cinnamon.desktop.keybindings"_s << u"custom-list"_s
                              << false << u"/org/cinnamon/desktop/keybindings/custom-keybindings/"_s
                              << u"org.cinnamon.desktop.keybindings.custom-keybinding"_s << u"command"_s
                              << u"<Super>l"_s;
    // With no list to register in, an entry here is found by its path under the base alone, and
    // its command is kept under "action".
    QTest::newRow("MATE") << u"MATE"_s << QString() << QString() << false << u"/org/mate/desktop/keybindings/"_s
                          << u"org.mate.control-center.keybinding"_s << u"action"_s << QString();
}

void TestDesktopShortcut::gsettingsDesktops()
{
    QFETCH(QString, desktop);
    QFETCH(QString, listSchema);
    QFETCH(QString, listKey);
    QFETCH(bool, listHoldsPaths);
    QFETCH(QString, base);
    QFETCH(QString, entrySchema);
    QFETCH(QString, commandKey);
    QFETCH(QString, desktopsOwn);
    const QString command = u"/usr/bin/horalune --toggle"_s;
    // A desktop without a known layout gets no store, so callers have to check for null.
    QVERIFY(!GSettingsCustomShortcuts::forDesktop(DesktopSession(u"sway"_s), command));
    std::unique_ptr<GSettingsCustomShortcuts> store = GSettingsCustomShortcuts::forDesktop(DesktopSession(desktop), command);
    QVERIFY2(store, "the desktop's schemas are installed by scripts/install-deps");

    GSettings *list = listSchema.isEmpty() ? nullptr : g_settings_new(listSchema.toUtf8());
    // What the list holds for one entry: for "custom0", GNOME has the base path followed by
    // "custom0/", Cinnamon just "custom0".
    const auto item = [&](const QString &name) { return listHoldsPaths ? base + name + u'/' : name; };
    const auto listed = [&] { return list ? strv(list, listKey.toUtf8()) : QStringList(); };
    // The entries listed, in order; Cinnamon's placeholder (its settings keep one beside a lone entry) left out.
    const auto entries = [&] {
        QStringList items = listed();
        items.removeAll(u"__dummy__"_s);
        // A write may reorder Cinnamon's list in order to change it, so only the members are
        // compared there. On the other desktops the order counts as well.
        if (desktop == u"X-Cinnamon")
            items.sort();
        return items;
    };
    // Cinnamon binds its entries anew only when their list changes: every write must change it.
    const auto writeChangesTheList = [&](const QString &accelerator) {
        // The list is read before the write, as the comparison needs its former state. Other
        // desktops only have to report success.
        const QStringList before = listed();
        const bool written = store->write(accelerator, command);
        return written && (desktop != u"X-Cinnamon" || listed() != before);
    };
    // Every call of the helper below opens a new object, even for a name used before; they are
    // collected here and released together at the end.
    std::vector<GSettings *> opened;
    const auto entry = [&](const QString &name) {
        // The entry schema has no path of its own, so one is given for each entry, and GSettings
        // requires it to begin and end with a slash.
        opened.push_back(g_settings_new_with_path(entrySchema.toUtf8(), (base + name + u'/').toUtf8()));
        return opened.back();
    };
    // An entry as the desktop's own settings write one: the next "customN", listed where there is a list.
    const auto writeAsTheDesktop = [&](const QString &name, const char *title, const char *binding) {
        GSettings *settings = entry(name);
        g_settings_set_string(settings, "name", title);
        g_settings_set_string(settings, commandKey.toUtf8(), "x-terminal-emulator");
        // Cinnamon keeps a list of bindings for each entry where the others keep one string, so
        // the same text is also prepared as an array with a null at its end.
        const gchar *const bindings[] = { binding, nullptr };
        if (desktop == u"X-Cinnamon")
            g_settings_set_strv(settings, "binding", bindings);
        else
            g_settings_set_string(settings, "binding", binding);
        // The entry joins the list only after its values are set, so whoever reacts to the list
        // finds it complete.
        if (list) {
            const QByteArray added = item(name).toUtf8();
            QList<QByteArray> bytes;
            for (const QString &text : listed())
                bytes.append(text.toUtf8());
            bytes.append(added);
            // These pointers lead into the byte arrays above, which must therefore stay alive and
            // unchanged until the list is set. The new item was added first for that reason.
            std::vector<const gchar *> items;
            for (const QByteArray &text : bytes)
                items.push_back(text.constData());
            items.push_back(nullptr);
            g_settings_set_strv(list, listKey.toUtf8(), items.data());
        }
    };

    writeAsTheDesktop(u"custom0"_s, "Terminal", "<Super>t");
    // An entry that belongs to another program must not be read as the app's own, even when it is
    // the only one.
    QVERIFY(!store->binding());
    QVERIFY(writeChangesTheList(u"<Control><Alt>space"_s));
    QCOMPARE(store->binding(), std::optional(u"<Control><Alt>space"_s));
    // The next free name, as the desktop's settings give it, titled and running the command.
    QCOMPARE(string(entry(u"custom1"_s), "name"), u"Horalune"_s);
    QCOMPARE(string(entry(u"custom1"_s), commandKey.toUtf8()), command);
    if (list)
        QCOMPARE(entries(), QStringList({ item(u"custom0"_s), item(u"custom1"_s) }));

    // The desktop's settings add one of their own beside it; Horalune's is written again in its place.
    writeAsTheDesktop(u"custom2"_s, "Files", "<Super>e");
    // The same entry is rewritten: "custom1" keeps its name, and on GNOME its place between the
    // other two.
    QVERIFY(writeChangesTheList(u"<Super>k"_s));
    QCOMPARE(store->binding(), std::optional(u"<Super>k"_s));
    if (list)
        QCOMPARE(entries(), QStringList({ item(u"custom0"_s), item(u"custom1"_s), item(u"custom2"_s) }));

    // The user's other shortcuts and the desktop's own are taken; Horalune's own entry is not.
    QVERIFY(store->isTaken(u"<Super>T"_s) == bool(list));
    // Where there is no list, the store does not report the user's other entries, so false is the
    // expected answer for MATE. The line above also shows that "<Super>T" and "<Super>t" are the
    // same keys.
    QVERIFY(store->isTaken(u"<Super>e"_s) == bool(list));
    if (!desktopsOwn.isEmpty())
        QVERIFY(store->isTaken(desktopsOwn));
    QVERIFY(!store->isTaken(u"<Super>k"_s));
    QVERIFY(!store->isTaken(u"<Control><Alt><Super>F7"_s));

    // Cleared: Horalune's entry goes, the others stay.
    store->remove();
    QVERIFY(!store->binding());
    // Removal clears the entry's values as well as its place in the list. This matters most on
    // MATE, where no list tells which entries are in use, and it frees "custom1" for the write
    // further down.
    QCOMPARE(string(entry(u"custom1"_s), commandKey.toUtf8()), QString());
    if (list)
        QCOMPARE(entries(), QStringList({ item(u"custom0"_s), item(u"custom2"_s) }));
    QCOMPARE(string(entry(u"custom0"_s), commandKey.toUtf8()), u"x-terminal-emulator"_s);
    QCOMPARE(string(entry(u"custom2"_s), commandKey.toUtf8()), u"x-terminal-emulator"_s);

    // An entry under the name earlier versions gave it is read, and moves to a free "customN" when written.
    writeAsTheDesktop(u"horalune"_s, "Horalune", "<Control><Alt>h");
    // Replaces the terminal command set by the helper. The program's path differs from the one the
    // store was given, yet the entry must still be recognised.
    g_settings_set_string(entry(u"horalune"_s), commandKey.toUtf8(), "/opt/horalune/horalune --toggle");
    QCOMPARE(store->binding(), std::optional(u"<Control><Alt>h"_s));
    // The keys are the same as before, but the write may not be skipped: it has to clear the old
    // name and store the present command under the new one.
    QVERIFY(store->write(u"<Control><Alt>h"_s, command));
    QCOMPARE(string(entry(u"horalune"_s), commandKey.toUtf8()), QString());
    QCOMPARE(string(entry(u"custom1"_s), commandKey.toUtf8()), command);
    // "custom1" is the free name again. On GNOME it now stands last, where the old entry stood
    // after "custom2"; for Cinnamon the helper has sorted the names.
    if (list)
        QCOMPARE(entries(), desktop == u"X-Cinnamon"
                ? QStringList({ item(u"custom0"_s), item(u"custom1"_s), item(u"custom2"_s) })
                : QStringList({ item(u"custom0"_s), item(u"custom2"_s), item(u"custom1"_s) }));
    store->remove();
    if (desktop == u"X-Cinnamon") {
        // Alone in the list, as Cinnamon's settings leave an entry: beside their placeholder.
        g_settings_set_strv(list, listKey.toUtf8(), std::array<const gchar *, 1> { nullptr }.data());
        // Starting from an empty list, the write has to add the placeholder along with the entry,
        // as the exact comparison below shows.
        QVERIFY(writeChangesTheList(u"<Super>k"_s));
        QCOMPARE(listed(), QStringList({ item(u"custom1"_s), u"__dummy__"_s }));
        // The entry and the placeholder are both listed by now, so a write that only set the new
        // keys would leave the list as it was and fail here.
        QVERIFY(writeChangesTheList(u"<Super>j"_s));
        store->remove();
        // Removing the last real entry leaves the placeholder behind; the list does not become
        // empty.
        QCOMPARE(listed(), QStringList({ u"__dummy__"_s }));
    }

    for (GSettings *settings : opened)
        g_object_unref(settings);
    if (list) {
        // The store in memory outlives this row, so the list goes back to its default for whatever
        // runs next. The reset needs the object and comes before its release.
        g_settings_reset(list, listKey.toUtf8());
        g_object_unref(list);
    }
}

QTEST_GUILESS_MAIN(TestDesktopShortcut)
#include "tst_desktopshortcut.moc"
