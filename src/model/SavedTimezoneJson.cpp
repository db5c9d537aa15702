/*
 * Turns the list of saved cities into compact JSON and back. Encoding writes the records in the
 * order given, without checks, while decoding trusts nothing: each array element goes through
 * decodeRecord, and the first one refused ends the whole read. The records that pass are then put
 * in the sequence of their order values.
 */
#include "SavedTimezoneJson.h"

#include "NameCleaning.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString idKey = u"id"_s;
const QString identifierKey = u"identifier"_s;
const QString cityNameKey = u"cityName"_s;
const QString countryCodeKey = u"countryCode"_s;
const QString orderKey = u"order"_s;

// Only the canonical 8-4-4-4-12 form (either case) counts as a UUID, as other readers of the list expect.
std::optional<QUuid> parseCanonicalUuid(const QString &text)
{
    // 36 is 32 hex digits and 4 hyphens, so the hyphens have fixed indexes. The shape is tested
    // here because QUuid::fromString also takes text in braces.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hyphenPlace ? c != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

std::optional<qint64> readInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Two different defaults tell a real integer apart from a fraction or an out-of-range number.
    const qint64 first = value.toInteger(0);
    // For 7 both calls give 7; 2.5 cannot be converted, so they give 0 and 1 and the value is
    // refused. A real 0 gives 0 twice and passes.
    const qint64 second = value.toInteger(1);
    if (first != second)
        return std::nullopt;
    return first;
}

std::optional<SavedTimezone> decodeRecord(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(idKey);
    const QJsonValue identifier = object.value(identifierKey);
    const QJsonValue cityName = object.value(cityNameKey);
    const QJsonValue countryCode = object.value(countryCodeKey);
    // A missing member reads as undefined, which is no string, so it is refused just like one of
    // the wrong type.
    if (!id.isString() || !identifier.isString() || !cityName.isString() || !countryCode.isString())
        return std::nullopt;
    const std::optional<QUuid> uuid = parseCanonicalUuid(id.toString());
    const std::optional<qint64> order = readInteger(object.value(orderKey));
    if (!uuid || !order)
        return std::nullopt;
    // The file may have been written elsewhere: its names are shown as the program's own are. One made
    // of nothing shown takes its zone's.
    QString name = cleanedName(cityName.toString());
    // "America/New_York" gives "New York": the part after the last slash, with underscores as
    // spaces.
    if (name.isEmpty())
        name = cleanedName(identifier.toString().section(u'/', -1).replace(u'_', u' '));
    return SavedTimezone { *uuid, identifier.toString(), name, countryCode.toString(), *order };
}

} // namespace

QByteArray encodeSavedTimezones(const QList<SavedTimezone> &zones)
{
    QJsonArray array;
    for (const SavedTimezone &zone : zones) {
        // The id is written without braces because parseCanonicalUuid refuses them.
        array.append(QJsonObject {
            { idKey, zone.id.toString(QUuid::WithoutBraces).toUpper() },
            { identifierKey, zone.identifier },
            { cityNameKey, zone.cityName },
            { countryCodeKey, zone.countryCode },
            { orderKey, zone.order },
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// "[]" gives an empty list, while empty bytes are a parse error and give nullopt, so a caller can
// tell no cities from unreadable data.
std::optional<QList<SavedTimezone>> decodeSavedTimezones(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<SavedTimezone> zones;
    for (const QJsonValue &element : document.array()) {
        std::optional<SavedTimezone> zone = decodeRecord(element);
        if (!zone)
            return std::nullopt;
        zones.append(std::move(*zone));
    }
    // Orders 2, 0, 2 come out as the second, first and third record. The values themselves are not
    // renumbered, so gaps and duplicates remain.
    std::stable_sort(zones.begin(), zones.end(),
        [](const SavedTimezone &a, const SavedTimezone &b) { return a.order < b.order; });
    return zones;
}
