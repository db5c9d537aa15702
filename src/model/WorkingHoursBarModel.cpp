#include "WorkingHoursBarModel.h"
#include "model/ManagerBinding.h"

#include "TimezoneManager.h"
#include "HourCategory.h"
#include "WorkingHoursBarGeometry.h"

#include <QVariantMap>

void WorkingHoursBarModel::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        // The segments follow the clock and the list, not the slider.
        connect(m_manager, &TimezoneManager::currentTimeChanged, this, &WorkingHoursBarModel::updateColors);
        connect(m_manager, &TimezoneManager::savedTimezonesChanged, this, &WorkingHoursBarModel::updateColors);
    }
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
    if (m_manager) {
        colors = WorkingHoursBarGeometry::segmentColors(
            m_segmentCount, m_manager->savedTimezones(), m_manager->currentTime());
    }
    if (colors == m_colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
}

double WorkingHoursBarModel::markerPosition(double width, double sliderOffset)
{
    return WorkingHoursBarGeometry::markerPosition(width, sliderOffset);
}

void WorkingHoursBarModel::dragTo(double x, double width)
{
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
