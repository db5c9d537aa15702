#include "KeyboardRepeatDelay.h"

#include "GioLibrary.h"

std::optional<qint64> keyboardRepeatDelay()
{
    constexpr const char *schemaId = "org.gnome.desktop.peripherals.keyboard";
    constexpr const char *key = "delay";
    if (!GioLibrary::load())
        return std::nullopt;
    GSettingsSchemaSource *source = gio().g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? gio().g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    const bool found = schema && gio().g_settings_schema_has_key(schema, key);
    if (schema)
        gio().g_settings_schema_unref(schema);
    if (!found)
        return std::nullopt;
    GSettings *settings = gio().g_settings_new(schemaId);
    const qint64 delay = gio().g_settings_get_uint(settings, key);
    gio().g_object_unref(settings);
    return delay;
}
