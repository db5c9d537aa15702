// The search on any query: no crash, never more results than the catalogue holds.
#include "model/CityCatalogue.h"
#include "model/ZoneSearch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString query = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (searchCatalogue(query).size() > cityCatalogue().size())
        std::abort();
    return 0;
}
