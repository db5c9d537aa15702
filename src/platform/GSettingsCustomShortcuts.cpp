/*
 * Keeps one custom shortcut entry in the settings of GNOME, Cinnamon or MATE. forDesktop picks a
 * row of the layout table, and every later call takes its schemas, keys and value types from that
 * row, so the methods hardly name a desktop. It must come first, since it also loads GIO, which
 * the other methods use unchecked. Nothing is cached: each call opens the settings anew, so it
 * sees what the user has changed in the desktop meanwhile. Combinations are compared through
 * AcceleratorText::parse, never as raw text.
 */
#include "GSettingsCustomShortcuts.h"

#include "AcceleratorText.h"

#include "GioLibrary.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// What differs between the desktops. listSchema and listKey are both null or both set, and the
// methods test only listSchema before they use either.
struct GSettingsCustomShortcuts::Layout
{
    const char *desktop; // as XDG_CURRENT_DESKTOP names it
    const char *listSchema; // the list of custom entries; none where the desktop reads the folder (MATE)
    const char *listKey;
    bool listHoldsPaths; // GNOME lists whole paths, Cinnamon the entries' names
    const char *entrySchema; // relocatable
    const char *entryBase;
    const char *commandKey;
    bool bindingIsList; // Cinnamon keeps a list of bindings per entry
    std::initializer_list<const char *> ownShortcutSchemas; // the desktop's own bindings
};

namespace {

constexpr char entryName[] = "horalune";
constexpr char entryTitle[] = "Horalune";

// forDesktop takes the first row that fits, and the store keeps a reference to it, so the table
// has to live as long as the program.
const GSettingsCustomShortcuts::Layout layouts[] = {
    { "GNOME", "org.gnome.settings-daemon.plugins.media-keys", "custom-keybindings", true,
        "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding",
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/", "command", false,
        { "org.gnome.desktop.wm.keybindings", "org.gnome.shell.keybindings", "org.gnome.mutter.keybindings",
            "org.gnome.mutter.wayland.keybindings", "org.gnome.settings-daemon.plugins.media-keys" } },
    { "X-Cinnamon", "org.cinnamon.desktop.keybindings", "custom-list", false,
        "org.cinnamon.desktop.keybindings.custom-keybinding", "/org/cinnamon/desktop/keybindings/custom-keybindings/",
        "command", true,
        { "org.cinnamon.desktop.keybindings", "org.cinnamon.desktop.keybindings.wm",
            "org.cinnamon.desktop.keybindings.media-keys" } },
    { "MATE", nullptr, nullptr, false, "org.mate.control-center.keybinding", "/org/mate/desktop/keybindings/",
        "action", false,
        { "org.mate.Marco.global-keybindings", "org.mate.Marco.window-keybindings",
            "org.mate.SettingsDaemon.plugins.media-keys" } },
};

using Settings = std::unique_ptr<GSettings, decltype(&g_object_unref)>;

// Takes over the reference that the g_settings_new functions return. The deleter is the pointer
// resolved at run time, as GObject is not linked.
Settings owned(GSettings *settings)
{
    return Settings(settings, gio().g_object_unref);
}

bool schemaInstalled(const char *id)
{
    GSettingsSchemaSource *source = gio().g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? gio().g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (schema)
        gio().g_settings_schema_unref(schema);
    // The pointer is only compared with null here; the schema itself has already been released.
    return schema != nullptr;
}

QStringList stringList(GSettings *settings, const char *key)
{
    QStringList list;
    gchar **values = gio().g_settings_get_strv(settings, key);
    for (gchar **value = values; value && *value; ++value)
        list.append(QString::fromUtf8(*value));
    gio().g_strfreev(values);
    return list;
}

void setStringList(GSettings *settings, const char *key, const QStringList &list)
{
    // Holds the UTF-8 data that values merely points into, so it must live until the settings call
    // has returned.
    QList<QByteArray> bytes;
    for (const QString &value : list)
        bytes.append(value.toUtf8());
    QList<const gchar *> values;
    for (const QByteArray &value : bytes)
        values.append(value.constData());
    // GLib finds the end of the array by this null; an empty list is thus an array with the null
    // alone.
    values.append(nullptr);
    gio().g_settings_set_strv(settings, key, values.data());
}

// Every accelerator a key holds: a string or a list of strings (other types hold none).
QStringList accelerators(GSettings *settings, const char *key)
{
    // The type is checked before the value is read, as isTaken passes in each key of a schema,
    // including booleans and numbers, and the typed getters accept only their own type.
    GVariant *value = gio().g_settings_get_value(settings, key);
    QStringList texts;
    if (gio().g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        texts.append(QString::fromUtf8(gio().g_variant_get_string(value, nullptr)));
    else if (gio().g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY))
        texts = stringList(settings, key);
    gio().g_variant_unref(value);
    return texts;
}

} // namespace

std::unique_ptr<GSettingsCustomShortcuts> GSettingsCustomShortcuts::forDesktop(const QString &currentDesktop)
{
    const QStringList desktops = currentDesktop.split(u':', Qt::SkipEmptyParts);
    for (const Layout &layout : layouts) {
        // Evaluated from left to right: schemaInstalled calls gio(), so load() must have succeeded
        // before it. GIO is not loaded at all unless the desktop's name matches.
        if (desktops.contains(QLatin1StringView(layout.desktop), Qt::CaseInsensitive) && GioLibrary::load()
            && schemaInstalled(layout.entrySchema)
            && (!layout.listSchema || schemaInstalled(layout.listSchema)))
            return std::make_unique<GSettingsCustomShortcuts>(layout);
    }
    return nullptr;
}

GSettingsCustomShortcuts::GSettingsCustomShortcuts(const Layout &layout)
    : m_layout(layout)
{
}

namespace {

// The base ends in a slash and so must the result: on MATE "horalune" becomes
// "/org/mate/desktop/keybindings/horalune/".
QByteArray entryPath(const GSettingsCustomShortcuts::Layout &layout, const QString &name)
{
    return QByteArray(layout.entryBase) + name.toUtf8() + '/';
}

// The text that stands for this entry in the desktop's list: the whole path on GNOME, plain
// "horalune" on Cinnamon. Adding, finding and removing must all use this same form.
QString listItem(const GSettingsCustomShortcuts::Layout &layout)
{
    return layout.listHoldsPaths ? QString::fromUtf8(entryPath(layout, QLatin1StringView(entryName)))
                                 : QString::fromLatin1(entryName);
}

Settings ownEntry(const GSettingsCustomShortcuts::Layout &layout)
{
    return owned(gio().g_settings_new_with_path(
        layout.entrySchema, entryPath(layout, QLatin1StringView(entryName)).constData()));
}

// A path GSettings takes: it aborts the program on any other.
bool isSettingsPath(const QByteArray &path)
{
    return path.startsWith('/') && path.endsWith('/') && !path.contains("//");
}

} // namespace

std::optional<QString> GSettingsCustomShortcuts::binding() const
{
    const Settings entry = ownEntry(m_layout);
    // An entry is there once it has a command (MATE has no list to look in).
    gchar *command = gio().g_settings_get_string(entry.get(), m_layout.commandKey);
    // Worked out before the string is freed, as it looks at the first character.
    const bool present = command && *command;
    gio().g_free(command);
    if (m_layout.listSchema) {
        const Settings list = owned(gio().g_settings_new(m_layout.listSchema));
        // An entry that the list does not name counts as absent, even if its keys still hold
        // values.
        if (!stringList(list.get(), m_layout.listKey).contains(listItem(m_layout)))
            return std::nullopt;
    }
    if (!present)
        return std::nullopt;
    // An empty list gives "", which callers read as disabled, not as missing. Of several bindings
    // only the first is reported.
    return accelerators(entry.get(), "binding").value(0);
}

bool GSettingsCustomShortcuts::write(const QString &accelerator, const QString &command)
{
    // The entry is filled in before the list names it, so a desktop that reacts to the list finds
    // a complete entry.
    const Settings entry = ownEntry(m_layout);
    gio().g_settings_set_string(entry.get(), "name", entryTitle);
    gio().g_settings_set_string(entry.get(), m_layout.commandKey, command.toUtf8().constData());
    if (m_layout.bindingIsList)
        setStringList(entry.get(), "binding", { accelerator });
    else
        gio().g_settings_set_string(entry.get(), "binding", accelerator.toUtf8().constData());
    if (m_layout.listSchema) {
        const Settings list = owned(gio().g_settings_new(m_layout.listSchema));
        QStringList items = stringList(list.get(), m_layout.listKey);
        // Rewriting the combination must not list the entry twice.
        if (!items.contains(listItem(m_layout))) {
            items.append(listItem(m_layout));
            setStringList(list.get(), m_layout.listKey, items);
        }
    }
    // Written through to the settings store before the desktop is told to look.
    gio().g_settings_sync();
    return true;
}

void GSettingsCustomShortcuts::remove()
{
    if (m_layout.listSchema) {
        const Settings list = owned(gio().g_settings_new(m_layout.listSchema));
        QStringList items = stringList(list.get(), m_layout.listKey);
        // The list is written only if the entry was in it, which spares the desktop a needless
        // change.
        if (items.removeAll(listItem(m_layout)) > 0)
            setStringList(list.get(), m_layout.listKey, items);
    }
    const Settings entry = ownEntry(m_layout);
    // Reset drops the stored values, so the keys fall back to the defaults of the schema. On MATE
    // this is the whole removal, as there is no list to leave.
    for (const char *key : { "name", m_layout.commandKey, "binding" })
        gio().g_settings_reset(entry.get(), key);
    gio().g_settings_sync();
}

bool GSettingsCustomShortcuts::isTaken(const QString &accelerator) const
{
    const std::optional<AcceleratorText::Accelerator> wanted = AcceleratorText::parse(accelerator);
    // Text that does not parse names no combination that could clash.
    if (!wanted)
        return false;
    // Comparing parsed values finds "<Primary>space" when "<Control>space" is wanted. Text that
    // does not parse gives nullopt, which cannot equal wanted, so disabled bindings and the paths
    // in GNOME's custom-keybindings key match nothing.
    const auto holds = [&wanted](GSettings *settings, const char *key) {
        for (const QString &text : accelerators(settings, key)) {
            if (AcceleratorText::parse(text) == wanted)
                return true;
        }
        return false;
    };
    GSettingsSchemaSource *source = gio().g_settings_schema_source_get_default();
    for (const char *id : m_layout.ownShortcutSchemas) {
        GSettingsSchema *schema = source ? gio().g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
        // A schema that is not installed is passed over; opening its settings by name would abort
        // the program.
        if (!schema)
            continue;
        gchar **keys = gio().g_settings_schema_list_keys(schema);
        // The null backend and path stand for the default backend and the path the schema itself
        // fixes. The settings object holds its own reference to the schema, so the unref below
        // does not pull it away.
        const Settings settings = owned(gio().g_settings_new_full(schema, nullptr, nullptr));
        bool taken = false;
        // A hit ends the loop rather than returning, so that the keys and the schema are released
        // first.
        for (gchar **key = keys; key && *key && !taken; ++key)
            taken = holds(settings.get(), *key);
        gio().g_strfreev(keys);
        gio().g_settings_schema_unref(schema);
        if (taken)
            return true;
    }
    if (!m_layout.listSchema)
        return false;
    const Settings list = owned(gio().g_settings_new(m_layout.listSchema));
    for (const QString &item : stringList(list.get(), m_layout.listKey)) {
        // Our own entry is no conflict; without this, registering the combination it already holds
        // would be refused.
        if (item == listItem(m_layout))
            continue;
        // Cinnamon's names become paths here: "custom0" gives
        // "/org/cinnamon/desktop/keybindings/custom-keybindings/custom0/". The list can hold text
        // from elsewhere, hence the check before GSettings sees it.
        const QByteArray path = m_layout.listHoldsPaths ? item.toUtf8() : entryPath(m_layout, item);
        if (!isSettingsPath(path))
            continue;
        const Settings entry = owned(gio().g_settings_new_with_path(m_layout.entrySchema, path.constData()));
        if (holds(entry.get(), "binding"))
            return true;
    }
    return false;
}
