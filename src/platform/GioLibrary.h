#pragma once

// GIO's headers name struct fields after Qt's keywords.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

// The GIO functions the desktops' settings are read and written with. GIO is loaded when a desktop that
// keeps its settings there first asks for them, not linked: elsewhere the program never maps GIO and the
// six libraries it brings (GObject, GModule, libffi, libmount, libblkid, libselinux). Call them as
// (gio().g_free)(value): GLib defines some of these names as function-like macros too (g_free since 2.90),
// and the parentheses keep those from expanding.
struct GioLibrary
{
#define HORALUNE_GIO_FUNCTIONS(X)                                                                            \
    X(g_free)                                                                                                \
    X(g_strfreev)                                                                                            \
    X(g_object_unref)                                                                                        \
    X(g_signal_connect_data)                                                                                 \
    X(g_signal_handlers_disconnect_matched)                                                                  \
    X(g_variant_get_string)                                                                                  \
    X(g_variant_is_of_type)                                                                                  \
    X(g_variant_unref)                                                                                       \
    X(g_settings_schema_source_get_default)                                                                  \
    X(g_settings_schema_source_lookup)                                                                       \
    X(g_settings_schema_has_key)                                                                             \
    X(g_settings_schema_list_keys)                                                                           \
    X(g_settings_schema_unref)                                                                               \
    X(g_settings_new)                                                                                        \
    X(g_settings_new_full)                                                                                   \
    X(g_settings_new_with_path)                                                                              \
    X(g_settings_get_boolean)                                                                                \
    X(g_settings_get_string)                                                                                 \
    X(g_settings_get_strv)                                                                                   \
    X(g_settings_get_uint)                                                                                   \
    X(g_settings_get_value)                                                                                  \
    X(g_settings_set_string)                                                                                 \
    X(g_settings_set_strv)                                                                                   \
    X(g_settings_reset)                                                                                      \
    X(g_settings_sync)                                                                                       \
    X(g_error_free)                                                                                          \
    X(g_bus_get_sync)                                                                                        \
    X(g_dbus_connection_call_sync)                                                                           \
    X(g_variant_get_child_value)
#define HORALUNE_GIO_POINTER(name) decltype(&::name) name = nullptr;
    HORALUNE_GIO_FUNCTIONS(HORALUNE_GIO_POINTER)
#undef HORALUNE_GIO_POINTER

    // GIO, loaded on the first call; null where it cannot be loaded (then no desktop settings are read).
    static const GioLibrary *load();
};

// The loaded library, once load() has answered with it.
const GioLibrary &gio();

// Whether the system's schemas hold this schema with this key (GIO loaded).
bool gioSchemaHasKey(const char *schemaId, const char *key);
