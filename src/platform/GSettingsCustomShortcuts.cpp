#include "GSettingsCustomShortcuts.h"

#include "AcceleratorText.h"

#include "GioLibrary.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <memory>

using namespace Qt::Literals::StringLiterals;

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
    bool listRebinds; // Cinnamon binds its custom entries anew only when their list changes
    std::initializer_list<const char *> ownShortcutSchemas; // the desktop's own bindings
};

namespace {

constexpr char legacyEntryName[] = "horalune";
constexpr char entryTitle[] = "Horalune";
// How many "customN" entries are looked at where the desktop keeps no list of them (MATE).
constexpr int unlistedEntries = 100;

const GSettingsCustomShortcuts::Layout layouts[] = {
    { "GNOME", "org.gnome.settings-daemon.plugins.media-keys", "custom-keybindings", true,
        "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding",
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/", "command", false, false,
        { "org.gnome.desktop.wm.keybindings", "org.gnome.shell.keybindings", "org.gnome.mutter.keybindings",
            "org.gnome.mutter.wayland.keybindings", "org.gnome.settings-daemon.plugins.media-keys" } },
    { "X-Cinnamon", "org.cinnamon.desktop.keybindings", "custom-list", false,
        "org.cinnamon.desktop.keybindings.custom-keybinding", "/org/cinnamon/desktop/keybindings/custom-keybindings/",
        "command", true, true,
        { "org.cinnamon.desktop.keybindings", "org.cinnamon.desktop.keybindings.wm",
            "org.cinnamon.desktop.keybindings.media-keys" } },
    { "MATE", nullptr, nullptr, false, "org.mate.control-center.keybinding", "/org/mate/desktop/keybindings/",
        "action", false, false,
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
    GSettingsSchemaSource *source = (gio().g_settings_schema_source_get_default)();
    GSettingsSchema *schema = source ? (gio().g_settings_schema_source_lookup)(source, id, TRUE) : nullptr;
    if (schema)
        (gio().g_settings_schema_unref)(schema);
    return schema != nullptr;
}

QStringList stringList(GSettings *settings, const char *key)
{
    QStringList list;
    gchar **values = (gio().g_settings_get_strv)(settings, key);
    for (gchar **value = values; value && *value; ++value)
        list.append(QString::fromUtf8(*value));
    (gio().g_strfreev)(values);
    return list;
}

void setStringList(GSettings *settings, const char *key, const QStringList &list)
{
    QList<QByteArray> bytes;
    for (const QString &value : list)
        bytes.append(value.toUtf8());
    QList<const gchar *> values;
    for (const QByteArray &value : bytes)
        values.append(value.constData());
    values.append(nullptr);
    (gio().g_settings_set_strv)(settings, key, values.data());
}

// Every accelerator a key holds: a string or a list of strings (other types hold none).
QStringList accelerators(GSettings *settings, const char *key)
{
    GVariant *value = (gio().g_settings_get_value)(settings, key);
    QStringList texts;
    if ((gio().g_variant_is_of_type)(value, G_VARIANT_TYPE_STRING))
        texts.append(QString::fromUtf8((gio().g_variant_get_string)(value, nullptr)));
    else if ((gio().g_variant_is_of_type)(value, G_VARIANT_TYPE_STRING_ARRAY))
        texts = stringList(settings, key);
    (gio().g_variant_unref)(value);
    return texts;
}

} // namespace

std::unique_ptr<GSettingsCustomShortcuts> GSettingsCustomShortcuts::forDesktop(
    const DesktopSession &session, const QString &command)
{
    for (const Layout &layout : layouts) {
        if (session.runs(QString::fromLatin1(layout.desktop)) && GioLibrary::load()
            && schemaInstalled(layout.entrySchema)
            && (!layout.listSchema || schemaInstalled(layout.listSchema)))
            return std::make_unique<GSettingsCustomShortcuts>(layout, command);
    }
    return nullptr;
}

GSettingsCustomShortcuts::GSettingsCustomShortcuts(const Layout &layout, QString command)
    : m_layout(layout)
    , m_command(std::move(command))
{
}

namespace {

// The base ends in a slash and so must the result: on MATE "horalune" becomes
// "/org/mate/desktop/keybindings/horalune/".
QByteArray entryPath(const GSettingsCustomShortcuts::Layout &layout, const QString &name)
{
    return QByteArray(layout.entryBase) + name.toUtf8() + '/';
}

// A path GSettings takes: it aborts the program on any other.
bool isSettingsPath(const QByteArray &path)
{
    return path.startsWith('/') && path.endsWith('/') && !path.contains("//");
}

QString listItem(const GSettingsCustomShortcuts::Layout &layout, const QByteArray &path)
{
    if (layout.listHoldsPaths)
        return QString::fromUtf8(path);
    return QString::fromUtf8(path.sliced(qstrlen(layout.entryBase)).chopped(1));
}

Settings entryAt(const GSettingsCustomShortcuts::Layout &layout, const QByteArray &path)
{
    return owned((gio().g_settings_new_with_path)(layout.entrySchema, path.constData()));
}

QString stringAt(GSettings *settings, const char *key)
{
    gchar *value = (gio().g_settings_get_string)(settings, key);
    const QString text = QString::fromUtf8(value);
    (gio().g_free)(value);
    return text;
}

// Cinnamon's settings keep a placeholder in its list so that the list always has two items to reorder.
constexpr char cinnamonPlaceholder[] = "__dummy__";

} // namespace

void GSettingsCustomShortcuts::setList(QStringList items, bool changed) const
{
    const Settings list = owned((gio().g_settings_new)(m_layout.listSchema));
    if (m_layout.listRebinds) {
        // Cinnamon binds its custom entries anew only when their list changes, as its own settings
        // make it change: reversed when nothing else changed, with the placeholder beside a lone entry.
        if (!changed)
            std::reverse(items.begin(), items.end());
        if (items.size() < 2 && !items.contains(QLatin1StringView(cinnamonPlaceholder)))
            items.append(QLatin1StringView(cinnamonPlaceholder));
    } else if (!changed) {
        return;
    }
    setStringList(list.get(), m_layout.listKey, items);
}

QList<QByteArray> GSettingsCustomShortcuts::entryPaths() const
{
    QList<QByteArray> paths;
    if (m_layout.listSchema) {
        const Settings list = owned((gio().g_settings_new)(m_layout.listSchema));
        for (const QString &item : stringList(list.get(), m_layout.listKey)) {
            const QByteArray path = m_layout.listHoldsPaths ? item.toUtf8() : entryPath(m_layout, item);
            if (isSettingsPath(path))
                paths.append(path);
        }
        return paths;
    }
    // MATE reads every folder under its base, which GSettings cannot list: the names its own tool gives.
    for (int n = 0; n < unlistedEntries; ++n)
        paths.append(entryPath(m_layout, u"custom%1"_s.arg(n)));
    paths.append(entryPath(m_layout, QLatin1StringView(legacyEntryName)));
    return paths;
}

std::optional<QByteArray> GSettingsCustomShortcuts::ownEntryPath() const
{
    for (const QByteArray &path : entryPaths()) {
        const Settings entry = entryAt(m_layout, path);
        const QString command = stringAt(entry.get(), m_layout.commandKey);
        if (command.isEmpty())
            continue;
        // Horalune's: its command, or its title with a toggle command (the program moved since), or the
        // name earlier versions gave it.
        if (command == m_command
            || (stringAt(entry.get(), "name") == QLatin1StringView(entryTitle) && command.endsWith(u" --toggle"_s))
            || path == entryPath(m_layout, QLatin1StringView(legacyEntryName)))
            return path;
    }
    return std::nullopt;
}

QByteArray GSettingsCustomShortcuts::freeEntryPath() const
{
    // The next "customN" that no entry has, as the desktop's own settings name a new one: Cinnamon's
    // settings and window manager take only such names for custom shortcuts.
    const QList<QByteArray> listed = m_layout.listSchema ? entryPaths() : QList<QByteArray>();
    for (int n = 0;; ++n) {
        const QByteArray path = entryPath(m_layout, u"custom%1"_s.arg(n));
        if (listed.contains(path))
            continue;
        const Settings entry = entryAt(m_layout, path);
        if (stringAt(entry.get(), m_layout.commandKey).isEmpty() && stringAt(entry.get(), "name").isEmpty())
            return path;
    }
}

void GSettingsCustomShortcuts::removeEntry(const QByteArray &path)
{
    const Settings entry = entryAt(m_layout, path);
    for (const char *key : { "name", m_layout.commandKey, "binding" })
        (gio().g_settings_reset)(entry.get(), key);
    if (m_layout.listSchema) {
        const Settings list = owned((gio().g_settings_new)(m_layout.listSchema));
        QStringList items = stringList(list.get(), m_layout.listKey);
        const bool removed = items.removeAll(listItem(m_layout, path)) > 0;
        setList(items, removed);
    }
}

std::optional<QString> GSettingsCustomShortcuts::binding() const
{
    const std::optional<QByteArray> path = ownEntryPath();
    if (!path)
        return std::nullopt;
    const Settings entry = entryAt(m_layout, *path);
    return accelerators(entry.get(), "binding").value(0);
}

bool GSettingsCustomShortcuts::write(const QString &accelerator, const QString &command)
{
    std::optional<QByteArray> path = ownEntryPath();
    // An entry under the name earlier versions gave it moves to a name the desktop's tools take.
    if (path && *path == entryPath(m_layout, QLatin1StringView(legacyEntryName))) {
        removeEntry(*path);
        path.reset();
    }
    if (!path)
        path = freeEntryPath();
    const Settings entry = entryAt(m_layout, *path);
    (gio().g_settings_set_string)(entry.get(), "name", entryTitle);
    (gio().g_settings_set_string)(entry.get(), m_layout.commandKey, command.toUtf8().constData());
    if (m_layout.bindingIsList)
        setStringList(entry.get(), "binding", { accelerator });
    else
        (gio().g_settings_set_string)(entry.get(), "binding", accelerator.toUtf8().constData());
    if (m_layout.listSchema) {
        const Settings list = owned((gio().g_settings_new)(m_layout.listSchema));
        QStringList items = stringList(list.get(), m_layout.listKey);
        const bool added = !items.contains(listItem(m_layout, *path));
        if (added)
            items.append(listItem(m_layout, *path));
        setList(items, added);
    }
    // Written through to the settings store before the desktop is told to look.
    (gio().g_settings_sync)();
    return true;
}

void GSettingsCustomShortcuts::remove()
{
    if (const std::optional<QByteArray> path = ownEntryPath())
        removeEntry(*path);
    (gio().g_settings_sync)();
}

bool GSettingsCustomShortcuts::isTaken(const QString &accelerator) const
{
    const std::optional<AcceleratorText::Accelerator> wanted = AcceleratorText::parse(accelerator);
    if (!wanted)
        return false;
    const auto holds = [&wanted](GSettings *settings, const char *key) {
        for (const QString &text : accelerators(settings, key)) {
            if (AcceleratorText::parse(text) == wanted)
                return true;
        }
        return false;
    };
    GSettingsSchemaSource *source = (gio().g_settings_schema_source_get_default)();
    for (const char *id : m_layout.ownShortcutSchemas) {
        GSettingsSchema *schema = source ? (gio().g_settings_schema_source_lookup)(source, id, TRUE) : nullptr;
        if (!schema)
            continue;
        gchar **keys = (gio().g_settings_schema_list_keys)(schema);
        const Settings settings = owned((gio().g_settings_new_full)(schema, nullptr, nullptr));
        bool taken = false;
        for (gchar **key = keys; key && *key && !taken; ++key)
            taken = holds(settings.get(), *key);
        (gio().g_strfreev)(keys);
        (gio().g_settings_schema_unref)(schema);
        if (taken)
            return true;
    }
    if (!m_layout.listSchema)
        return false;
    const std::optional<QByteArray> own = ownEntryPath();
    for (const QByteArray &path : entryPaths()) {
        if (path == own)
            continue;
        const Settings entry = entryAt(m_layout, path);
        if (holds(entry.get(), "binding"))
            return true;
    }
    return false;
}
