// The own-names store on any stored document and any typed name: a kept name is one trimmed line of
// whole characters without bidi controls, and it survives being stored and read again.
#include "model/CityNames.h"

#include <cstdlib>

namespace {

void checkName(const QString &name)
{
    if (name.size() > 64 || name != name.trimmed())
        std::abort();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && (i + 1 == name.size() || !name[i + 1].isLowSurrogate()))
            std::abort();
        if (c.isLowSurrogate() && (i == 0 || !name[i - 1].isHighSurrogate()))
            std::abort();
        const char16_t u = c.unicode();
        if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
            || u == u'\n' || u == u'\r')
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QUuid id = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001"));

    // As a stored document: read, then stable once stored again.
    const CityNames stored = CityNames::decode(bytes);
    if (CityNames::decode(stored.encode()) != stored)
        std::abort();

    // As typed text, also as UTF-16 code units (lone surrogate halves included).
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    memcpy(utf16.data(), data, size / 2 * 2);
    for (const QString &typed : { QString::fromUtf8(bytes), utf16 }) {
        CityNames names;
        names.rename(id, typed);
        const QString kept = names.nameFor(id, QStringLiteral("catalogue"));
        checkName(kept);
        if (CityNames::decode(names.encode()).nameFor(id, QStringLiteral("catalogue")) != kept)
            std::abort();
    }
    return 0;
}
