#include "NativeAccessibility.h"

#include <QAccessible>
#include <QScreen>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qaccessiblequickview_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

// A rectangle in Qt's logical pixels on the window's screen, in the screen's device pixels: each screen
// keeps its origin and scales what lies beyond it.
QRect toDevicePixels(const QRect &logical, const QWindow *window)
{
    if (!window || !logical.isValid())
        return logical;
    const qreal ratio = window->devicePixelRatio();
    const QScreen *screen = window->screen();
    if (qFuzzyCompare(ratio, 1.0) || !screen)
        return logical;
    const QPointF origin = screen->geometry().topLeft();
    const QPointF topLeft = origin + (QPointF(logical.topLeft()) - origin) * ratio;
    return QRect(topLeft.toPoint(), (QSizeF(logical.size()) * ratio).toSize());
}

class DevicePixelQuickItem : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QRect rect() const override { return toDevicePixels(QAccessibleQuickItem::rect(), window()); }

    // Qt Quick tells whether an item is shown from its place against its window's, both taken in one
    // unit; with the place in device pixels that comparison fails at any scale but 1, so it is made
    // here on Qt's own logical places.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        const QQuickItem *quickItem = item();
        const bool shown = quickItem->window() && quickItem->window()->isVisible() && quickItem->isVisible()
            && !qFuzzyIsNull(quickItem->opacity());
        const QRect place = QAccessibleQuickItem::rect();
        const QRect view = viewRect();
        state.invisible = !shown || place.isNull() || view.isNull();
        state.offscreen = !view.intersects(place);
        return state;
    }
};

class DevicePixelQuickWindow : public QAccessibleQuickWindow
{
public:
    using QAccessibleQuickWindow::QAccessibleQuickWindow;
    QRect rect() const override
    {
        return toDevicePixels(QAccessibleQuickWindow::rect(), static_cast<const QWindow *>(object()));
    }
};

QAccessibleInterface *devicePixelAccessible(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<QQuickWindow *>(object))
        return new DevicePixelQuickWindow(window);
    if (object && object->isQuickItemType()) {
        auto *item = static_cast<QQuickItem *>(object);
        // As Qt Quick's own: items that take no part in accessibility get none.
        if (!QQuickItemPrivate::get(item)->isAccessible)
            return nullptr;
        return new DevicePixelQuickItem(item);
    }
    return nullptr;
}

} // namespace

namespace NativeAccessibility {

void install()
{
    // The factory installed last is asked first: after Qt Quick's, which its first window installs.
    QAccessible::removeFactory(devicePixelAccessible);
    QAccessible::installFactory(devicePixelAccessible);
}

} // namespace NativeAccessibility
