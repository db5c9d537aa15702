/*
 * Resolves GIO's functions with dlopen and dlsym into one table that the whole process shares.
 * load() has to come first and may answer null. gio() dereferences that answer unchecked, so it
 * and gioSchemaHasKey() are only for callers that have seen load() succeed.
 */
#include "GioLibrary.h"

#include <dlfcn.h>

namespace {

const GioLibrary *loadOnce()
{
    void *handle = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static GioLibrary library;
    // The functions of GLib and GObject are found through GIO, which depends on both.
#define HORALUNE_GIO_RESOLVE(name)                                                                           \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                           \
    if (!library.name)                                                                                       \
        return nullptr;
    HORALUNE_GIO_FUNCTIONS(HORALUNE_GIO_RESOLVE)
#undef HORALUNE_GIO_RESOLVE
    return &library;
}

} // namespace

const GioLibrary *GioLibrary::load()
{
    // Initialised once, even with several threads calling; a null result is kept too, so a failed
    // load is not tried again.
    static const GioLibrary *const library = loadOnce();
    return library;
}

const GioLibrary &gio()
{
    return *GioLibrary::load();
}

bool gioSchemaHasKey(const char *schemaId, const char *key)
{
    GSettingsSchemaSource *source = (gio().g_settings_schema_source_get_default)();
    // TRUE searches the parent sources as well.
    GSettingsSchema *schema = source ? (gio().g_settings_schema_source_lookup)(source, schemaId, TRUE) : nullptr;
    const bool found = schema && (gio().g_settings_schema_has_key)(schema, key);
    if (schema)
        (gio().g_settings_schema_unref)(schema);
    return found;
}
