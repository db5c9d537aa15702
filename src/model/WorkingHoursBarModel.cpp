/*
 * Feeds the bar's view from the manager's clock and saved list. A new manager, a new segment count
 * and the manager's two signals all lead to updateColors, which rebuilds both lists and announces
 * them with one signal. Drags go the other way: they become a slider offset that is handed to the
 * manager, and nothing is stored here.
 */
#include "WorkingHoursBarModel.h"
#include "model/ManagerBinding.h"

#include "ClockChange.h"
#include "HourCategory.h"
#include "TimezoneManager.h"
#include "WorkingHoursBarGeometry.h"

#include <QVariantMap>
#include <algorithm>

void WorkingHoursBarModel::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        // The segments follow the clock and the list, not the slider.
        connect(m_manager, &TimezoneManager::currentTimeChanged, this, &WorkingHoursBarModel::updateColors);
        connect(m_manager, &TimezoneManager::savedTimezonesChanged, this, &WorkingHoursBarModel::updateColors);
    }
    // Runs before managerChanged so that its receivers already read the new manager's colours;
    // with a null manager both lists become empty.
    updateColors();
    Q_EMIT managerChanged();
}

void WorkingHoursBarModel::setSegmentCount(int count)
{
    if (count == m_segmentCount || count < 0)
        return;
    m_segmentCount = count;
    updateColors();
}

void WorkingHoursBarModel::updateColors()
{
    QList<QColor> colors;
    QList<double> changes;
    if (m_manager) {
        colors = WorkingHoursBarGeometry::segmentColors(
            m_segmentCount, m_manager->savedTimezones(), m_manager->currentTime());
        // The bar spans a day either way of the rounded clock.
        const QDateTime base = roundedToTenMinutes(m_manager->currentTime());
        const QDateTime start = base.addSecs(-qint64(TimezoneManager::maxOffset));
        const QDateTime end = base.addSecs(qint64(TimezoneManager::maxOffset));
        for (const SavedTimezone &zone : m_manager->savedTimezones()) {
            // Each search resumes from the change just found, so the loop ends only if
            // nextClockChange returns instants later than its start.
            for (auto change = nextClockChange(zone.identifier, start, end); change;
                 change = nextClockChange(zone.identifier, change->at, end)) {
                const double offset = double(base.secsTo(change->at));
                // Cities that change at the same instant share one entry: 13 hours after the base
                // is 46800 for both.
                if (!changes.contains(offset))
                    changes.append(offset);
            }
        }
        // Offsets were gathered city by city, so they are not yet in time order.
        std::sort(changes.begin(), changes.end());
    }
    // A clock tick that alters neither list sends no signal, which spares the view a repaint.
    if (colors == m_colors && changes == m_clockChanges)
        return;
    m_colors = colors;
    m_clockChanges = changes;
    Q_EMIT colorsChanged();
}

double WorkingHoursBarModel::markerPosition(double width, double sliderOffset)
{
    return WorkingHoursBarGeometry::markerPosition(width, sliderOffset);
}

void WorkingHoursBarModel::dragTo(double x, double width)
{
    // Without the width check, offsetForDrag's fallback of 0 would move the slider to the centre.
    if (m_manager && width > 0)
        m_manager->setSliderOffset(WorkingHoursBarGeometry::offsetForDrag(x, width));
}

QVariantList WorkingHoursBarModel::legend()
{
    QVariantList items;
    for (const HourCategory category :
        { HourCategory::working, HourCategory::transition, HourCategory::lateNight, HourCategory::sleeping }) {
        items.append(QVariantMap {
            { QStringLiteral("color"), hourCategoryColor(category) },
            { QStringLiteral("label"), hourCategoryLegendLabel(category) },
        });
    }
    return items;
}
