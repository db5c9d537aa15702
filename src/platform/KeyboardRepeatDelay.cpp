/*
 * Reads one GSettings key through the GIO table.
 */
#include "KeyboardRepeatDelay.h"

#include "GioLibrary.h"

std::optional<qint64> keyboardRepeatDelay()
{
    constexpr const char *schemaId = "org.gnome.desktop.peripherals.keyboard";
    constexpr const char *key = "delay";
    if (!GioLibrary::load() || !gioSchemaHasKey(schemaId, key))
        return std::nullopt;
    // Reached only after the schema check: g_settings_new ends the program when the schema is not
    // installed.
    GSettings *settings = (gio().g_settings_new)(schemaId);
    const qint64 delay = (gio().g_settings_get_uint)(settings, key);
    (gio().g_object_unref)(settings);
    return delay;
}
