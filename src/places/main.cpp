// `horalune-places`: prints the places of Debian's GeoNames gazetteer (libgeonames), one per line, for
// the program's "More places". The program runs it once, on the first search that asks for places, so
// that neither the library, nor GIO, nor the gazetteer the library unpacks on first use (some 6 MB in
// all) stay in the program's memory, and a fault of the library stays in this process.
//
// Usage: horalune-places [LIBRARY]   (LIBRARY: the library's file, libgeonames.so.0 by default)
// Each line holds seven fields, tab-separated: the name in the language of the environment's locale
// (LANGUAGE, LC_MESSAGES), the gazetteer's own name where that differs (else empty), the first-level
// division, the country, the country code, the zone and the population. Places whose fields hold a tab
// or a line break are left out. Exits 3 when the library cannot be loaded.

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cerrno>
#include <dlfcn.h>
#include <libintl.h>
#include <locale.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The library's own interface (geonames.h), declared here so that building needs no development files.
struct Geonames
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

template<typename Function>
bool resolve(void *library, Function &function, const char *name)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool load(const char *file, Geonames &geonames)
{
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    return library && resolve(library, geonames.n_cities, "geonames_get_n_cities")
        && resolve(library, geonames.get_city, "geonames_get_city")
        && resolve(library, geonames.city_free, "geonames_city_free")
        && resolve(library, geonames.name, "geonames_city_get_name")
        && resolve(library, geonames.state, "geonames_city_get_state")
        && resolve(library, geonames.country, "geonames_city_get_country")
        && resolve(library, geonames.country_code, "geonames_city_get_country_code")
        && resolve(library, geonames.timezone, "geonames_city_get_timezone")
        && resolve(library, geonames.population, "geonames_city_get_population");
}

std::string text(const char *utf8)
{
    return utf8 ? utf8 : "";
}

// A tab or a line break in a field would shift the fields after it, or the lines.
bool isClean(const std::string &field)
{
    return field.find_first_of("\t\n\r") == std::string::npos;
}

// The lines of the places [first, last). The library translates through gettext in the calling thread's
// locale; under the "C" locale it gives its own names.
std::string lines(const Geonames &geonames, int first, int last, bool translated)
{
    const locale_t untranslated = translated ? newlocale(LC_ALL_MASK, "C", locale_t(nullptr)) : locale_t(nullptr);
    std::string out;
    for (int i = first; i < last; ++i) {
        Geonames::City *city = geonames.get_city(i);
        if (!city)
            continue;
        const std::string name = text(geonames.name(city));
        std::string original;
        if (untranslated) {
            const locale_t user = uselocale(untranslated);
            original = text(geonames.name(city));
            uselocale(user);
            if (original == name)
                original.clear();
        }
        const std::string fields[] = { name, original, text(geonames.state(city)), text(geonames.country(city)),
            text(geonames.country_code(city)), text(geonames.timezone(city)),
            std::to_string(geonames.population(city)) };
        geonames.city_free(city);
        if (!std::all_of(std::begin(fields), std::end(fields), isClean))
            continue;
        for (size_t field = 0; field < std::size(fields); ++field) {
            out += fields[field];
            out += field + 1 < std::size(fields) ? '\t' : '\n';
        }
    }
    if (untranslated)
        freelocale(untranslated);
    return out;
}

bool writeAll(int file, const std::string &text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t written = write(file, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

bool copyAll(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!writeAll(to, std::string(buffer, size_t(got))))
            return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    Geonames geonames {};
    if (!load(argc > 1 ? argv[1] : "libgeonames.so.0", geonames)) {
        const char *error = dlerror();
        std::fprintf(stderr, "horalune-places: %s\n", error ? error : "the library lacks a function");
        return 3;
    }
    // Whether the environment's language has the gazetteer's translations at all (the catalogue's header
    // is its empty message); without them the names need no second reading.
    const bool translated = dgettext("geonames", "")[0] != '\0';
    const int count = geonames.n_cities();

    // The library's calls are the cost, and threads would wait on the library's locks: the places are
    // read in parts, each by a process of its own, forked once the gazetteer is unpacked.
    const int parts = int(std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, 4L));
    const auto first = [&](int part) { return int(static_cast<long long>(count) * part / parts); };
    std::vector<int> readers;
    for (int part = 1; part < parts; ++part) {
        int ends[2];
        if (pipe(ends) != 0)
            break;
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            _exit(writeAll(ends[1], lines(geonames, first(part), first(part + 1), translated)) ? 0 : 1);
        }
        close(ends[1]);
        if (child < 0) {
            close(ends[0]);
            break;
        }
        readers.push_back(ends[0]);
    }
    // This process reads the first part, and the last ones where a process could not be made for them.
    const int forked = int(readers.size());
    bool written = writeAll(STDOUT_FILENO, lines(geonames, first(0), first(1), translated));
    for (const int reader : readers) {
        written = copyAll(reader, STDOUT_FILENO) && written;
        close(reader);
    }
    int status = 0;
    while (wait(&status) > 0)
        written = written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (forked + 1 < parts)
        written = writeAll(STDOUT_FILENO, lines(geonames, first(forked + 1), count, translated)) && written;
    return written ? 0 : 1;
}
