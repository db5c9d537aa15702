#include "ZoneAbbreviations.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An entry with {} for minutes follows its zone's clock, which is not the same as 0: "UTC" is
// fixed at 0, while "PT" has no fixed offset.
struct Entry
{
    const char *abbreviation;
    const char *identifier;
    std::optional<int> minutes; // from UTC; none: the zone's clock in its season
};

// Where one abbreviation has several meanings, the one most people mean: IST is India's, AST the
// Atlantic's, CST the North American central zone's. The four North American pairs are said all year
// whatever the season ("2:30 CST" in September means Chicago's 2:30): they stand for their zone's clock.
const Entry entries[] = {
    { "UTC", "UTC", 0 }, { "UT", "UTC", 0 }, { "GMT", "UTC", 0 }, { "Z", "UTC", 0 },
    { "PT", "America/Los_Angeles", {} }, { "PST", "America/Los_Angeles", {} }, { "PDT", "America/Los_Angeles", {} },
    { "MT", "America/Denver", {} }, { "MST", "America/Denver", {} }, { "MDT", "America/Denver", {} },
    { "CT", "America/Chicago", {} }, { "CST", "America/Chicago", {} }, { "CDT", "America/Chicago", {} },
    { "ET", "America/New_York", {} }, { "EST", "America/New_York", {} }, { "EDT", "America/New_York", {} },
    { "AKST", "America/Anchorage", -540 }, { "AKDT", "America/Anchorage", -480 },
    { "HST", "Pacific/Honolulu", -600 }, { "AST", "America/Halifax", -240 }, { "ADT", "America/Halifax", -180 },
    { "NST", "America/St_Johns", -210 }, { "NDT", "America/St_Johns", -150 },
    { "BRT", "America/Sao_Paulo", -180 }, { "ART", "America/Argentina/Buenos_Aires", -180 },
    { "WET", "Europe/Lisbon", 0 }, { "WEST", "Europe/Lisbon", 60 }, { "BST", "Europe/London", 60 },
    { "CET", "Europe/Paris", 60 }, { "CEST", "Europe/Paris", 120 },
    { "EET", "Europe/Athens", 120 }, { "EEST", "Europe/Athens", 180 }, { "MSK", "Europe/Moscow", 180 },
    { "SAST", "Africa/Johannesburg", 120 }, { "IST", "Asia/Kolkata", 330 }, { "PKT", "Asia/Karachi", 300 },
    { "SGT", "Asia/Singapore", 480 }, { "HKT", "Asia/Hong_Kong", 480 }, { "AWST", "Australia/Perth", 480 },
    { "JST", "Asia/Tokyo", 540 }, { "KST", "Asia/Seoul", 540 },
    { "ACST", "Australia/Adelaide", 570 }, { "ACDT", "Australia/Adelaide", 630 },
    { "AEST", "Australia/Sydney", 600 }, { "AEDT", "Australia/Sydney", 660 },
    { "NZST", "Pacific/Auckland", 720 }, { "NZDT", "Pacific/Auckland", 780 },
};

} // namespace

std::optional<ZoneAbbreviation> zoneAbbreviation(const QString &text)
{
    // The longest abbreviations in the table have four letters, so this limit must grow with any
    // longer entry.
    if (text.size() > 4)
        return std::nullopt;
    for (const Entry &entry : entries) {
        // The whole text must match, apart from case; blanks are not trimmed here, and empty text
        // matches no entry.
        if (text.compare(QLatin1StringView(entry.abbreviation), Qt::CaseInsensitive) != 0)
            continue;
        ZoneAbbreviation found { QString::fromLatin1(entry.identifier), std::nullopt };
        // Tests whether a value is present, not whether it is nonzero, so UTC still gets an offset
        // of 0. "PST" gives -480 * 60 = -28800 and "IST" gives 330 * 60 = 19800.
        if (entry.minutes)
            found.offsetFromUtc = *entry.minutes * 60;
        return found;
    }
    return std::nullopt;
}
