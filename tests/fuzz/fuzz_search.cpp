// The search on any query: no crash, never more results than the catalogue holds, and the gazetteer's
// index (over a few places with marks and namesakes) as fast to fail and as bounded as the catalogue.
#include "FixtureGazetteer.h"
#include "model/CityCatalogue.h"
#include "model/GazetteerIndex.h"
#include "model/ZoneSearch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const GazetteerIndex places = GazetteerIndex::build(fixtureGazetteer());
    const QString query = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (searchCatalogue(query).size() > cityCatalogue().size())
        std::abort();
    if (places.search(query, 5, { { query, QStringLiteral("Europe/London") } }).size() > 5)
        std::abort();
    if (const std::optional<GazetteerPlace> place = places.biggestNamed(query); place && place->name.isEmpty())
        std::abort();
    return 0;
}
