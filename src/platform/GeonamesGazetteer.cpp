#include "GeonamesGazetteer.h"

#include <QHash>
#include <QMutex>
#include <dlfcn.h>
#include <locale.h>

namespace {

// The library's own interface (geonames.h), declared here so that building needs no development files.
struct GeonamesLibrary
{
    using City = void;
    int (*n_cities)();
    City *(*get_city)(int index);
    void (*city_free)(City *city);
    const char *(*name)(City *city);
    const char *(*state)(City *city);
    const char *(*country)(City *city);
    const char *(*country_code)(City *city);
    const char *(*timezone)(City *city);
    unsigned (*population)(City *city);
};

const GeonamesLibrary *load(const char *file)
{
    static QMutex mutex;
    static QHash<QByteArray, GeonamesLibrary *> loaded;
    const QMutexLocker lock(&mutex);
    if (const auto found = loaded.constFind(file); found != loaded.cend())
        return *found;
    GeonamesLibrary *library = nullptr;
    // Kept loaded for the life of the process, like the index made from it.
    if (void *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
        library = new GeonamesLibrary;
        bool complete = true;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            complete = complete && function;
        };
        resolve(library->n_cities, "geonames_get_n_cities");
        resolve(library->get_city, "geonames_get_city");
        resolve(library->city_free, "geonames_city_free");
        resolve(library->name, "geonames_city_get_name");
        resolve(library->state, "geonames_city_get_state");
        resolve(library->country, "geonames_city_get_country");
        resolve(library->country_code, "geonames_city_get_country_code");
        resolve(library->timezone, "geonames_city_get_timezone");
        resolve(library->population, "geonames_city_get_population");
        if (!complete) {
            delete library;
            library = nullptr;
        }
    }
    loaded.insert(file, library);
    return library;
}

QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace

GazetteerReader geonamesGazetteer(const char *libraryFile)
{
    const QByteArray file(libraryFile);
    return [file](const std::function<void(const GazetteerPlace &)> &take) {
        const GeonamesLibrary *library = load(file.constData());
        if (!library)
            return false;
        // The library translates through gettext in the calling thread's locale: under the "C" locale
        // it gives its own names, which are searched beside the user's.
        const locale_t untranslated = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        const int count = library->n_cities();
        for (int i = 0; i < count; ++i) {
            GeonamesLibrary::City *city = library->get_city(i);
            if (!city)
                continue;
            GazetteerPlace place;
            place.name = text(library->name(city));
            if (untranslated) {
                const locale_t user = uselocale(untranslated);
                place.originalName = text(library->name(city));
                uselocale(user);
            }
            if (place.originalName == place.name)
                place.originalName.clear();
            place.division = text(library->state(city));
            place.country = text(library->country(city));
            place.countryCode = text(library->country_code(city));
            place.timezoneIdentifier = text(library->timezone(city));
            place.population = library->population(city);
            library->city_free(city);
            take(place);
        }
        if (untranslated)
            freelocale(untranslated);
        return true;
    };
}
