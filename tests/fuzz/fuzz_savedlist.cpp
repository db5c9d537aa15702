// The stored list's decoder on any bytes: no crash, and what it accepts encodes and decodes the same.
#include "model/SavedTimezoneJson.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto zones = decodeSavedTimezones(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (zones && decodeSavedTimezones(encodeSavedTimezones(*zones)) != zones)
        std::abort();
    return 0;
}
