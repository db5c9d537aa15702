/*
 * Finds the one GSettings key that holds the clock choice on Cinnamon, or on GNOME, Unity and
 * Budgie, and turns its value into an HourCycle. The constructor opens the settings and connects
 * the change signal; each query and each signal then reads the key anew, so no value is cached
 * here. Without a matching desktop, library or key, settings stays null and the answer is
 * HourCycle::locale.
 */
#include "DesktopClockFormat.h"

#include "GioLibrary.h"

struct DesktopClockFormat::Private
{
    GSettings *settings = nullptr;
    const char *key = nullptr;
    bool isBoolean = false; // Cinnamon's key says whether the clock counts 24 hours
    ChangeHandler handler;

    HourCycle read() const
    {
        if (!settings)
            return HourCycle::locale;
        if (isBoolean)
            return (gio().g_settings_get_boolean)(settings, key) ? HourCycle::twentyFourHour
                                                               : HourCycle::twelveHour;
        gchar *value = (gio().g_settings_get_string)(settings, key);
        // The copy lets the GLib string be freed before the comparison.
        const QByteArray format(value);
        (gio().g_free)(value);
        return format == "24h" ? HourCycle::twentyFourHour
            : format == "12h"  ? HourCycle::twelveHour
                               : HourCycle::locale;
    }

    static void changed(GSettings *, gchar *, gpointer data)
    {
        const Private *self = static_cast<const Private *>(data);
        if (self->handler)
            self->handler(self->read());
    }

    ~Private()
    {
        // The connection holds a bare pointer to this object, so it goes first: settings kept
        // alive by another reference would otherwise call into freed memory.
        if (settings) {
            (gio().g_signal_handlers_disconnect_matched)(
                settings, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
            (gio().g_object_unref)(settings);
        }
    }
};

DesktopClockFormat::DesktopClockFormat(const DesktopSession &session)
    : d(std::make_unique<Private>())
{
    const char *schema = nullptr;
    if (session.runs(u"X-Cinnamon") || session.runs(u"Cinnamon")) {
        schema = "org.cinnamon.desktop.interface";
        d->key = "clock-use-24h";
        d->isBoolean = true;
    } else if (session.runs(u"GNOME") || session.runs(u"Unity") || session.runs(u"Budgie")) {
        schema = "org.gnome.desktop.interface";
        d->key = "clock-format";
    }
    // Checked before opening, because GSettings aborts the program on a schema that is not
    // installed or a key it lacks.
    if (!schema || !GioLibrary::load() || !gioSchemaHasKey(schema, d->key))
        return;
    d->settings = (gio().g_settings_new)(schema);
    const QByteArray signal = "changed::" + QByteArray(d->key);
    (gio().g_signal_connect_data)(
        d->settings, signal.constData(), G_CALLBACK(&Private::changed), d.get(), nullptr, GConnectFlags(0));
    // GSettings reports changes only of keys read once.
    d->read();
}

DesktopClockFormat::~DesktopClockFormat() = default;

HourCycle DesktopClockFormat::hourCycle() const
{
    return d->read();
}

void DesktopClockFormat::onChanged(ChangeHandler handler)
{
    d->handler = std::move(handler);
}
