/*
 * Finds a zone's next real change of offset and words it for display. The search steps through the
 * time zone database's transitions in UTC; the text then turns the instant found back into the
 * zone's own calendar.
 */
#include "ClockChange.h"

#include "TimeZones.h"

#include <QCoreApplication>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

std::optional<ClockChange> nextClockChange(const QString &identifier, const QDateTime &from, const QDateTime &until)
{
    const QTimeZone zone = timeZoneForIdentifier(identifier);
    if (!zone.isValid() || !zone.hasTransitions())
        return std::nullopt;
    QDateTime after = from;
    // A zone changes its offset a few times a year at most; the bound only guards against a database
    // that lists a transition at every step.
    for (int guard = 0; guard < 16; ++guard) {
        const QTimeZone::OffsetData transition = zone.nextTransition(after);
        if (!transition.atUtc.isValid() || transition.atUtc > until)
            return std::nullopt;
        // One second earlier the old offset still holds: 3600 before and 7200 from the transition
        // give a shift of 3600. Equal offsets mean there is no clock change, so the search moves
        // on.
        const int before = zone.offsetFromUtc(transition.atUtc.addSecs(-1));
        if (transition.offsetFromUtc != before)
            return ClockChange { transition.atUtc.toUTC(), transition.offsetFromUtc - before };
        after = transition.atUtc;
    }
    return std::nullopt;
}

QString clockChangeText(const ClockChange &change, const QString &identifier, const QLocale &locale)
{
    // The sign only picks the wording below: -5400 gives 90 minutes, "1 h 30 min".
    const int minutes = std::abs(change.shift) / 60;
    QString amount;
    if (minutes >= 60)
        amount = QCoreApplication::translate("ClockChange", "%1 h").arg(minutes / 60);
    if (minutes % 60 != 0)
        amount += (amount.isEmpty() ? u""_s : u" "_s)
            + QCoreApplication::translate("ClockChange", "%1 min").arg(minutes % 60);
    // The UTC day can differ: 16:00 UTC on a Saturday is already Sunday in Sydney.
    const QDate day = change.at.toTimeZone(timeZoneForIdentifier(identifier)).date();
    const QString date = locale.toString(day, u"ddd d MMM"_s);
    return change.shift > 0
        ? QCoreApplication::translate("ClockChange", "Clocks go forward %1 on %2").arg(amount, date)
        : QCoreApplication::translate("ClockChange", "Clocks go back %1 on %2").arg(amount, date);
}
