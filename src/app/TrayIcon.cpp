#include "TrayIcon.h"

#include "platform/StatusNotifierWatcher.h"
#include "platform/X11TrayIconGeometry.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace {

bool onX11()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr;
}

bool onAScreen(const QRect &rect)
{
    if (rect.isEmpty())
        return false;
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(rect))
            return true;
    }
    return false;
}

} // namespace

TrayIcon::TrayIcon(const QIcon &icon, QMenu *menu, QObject *parent)
    : QObject(parent)
    , m_icon(icon)
    , m_menu(menu)
{
    m_icon.setToolTip(u"Horalune"_s);
    m_icon.setContextMenu(menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    m_icon.show();
}

TrayIcon::~TrayIcon()
{
    m_icon.hide();
    delete m_menu;
}

bool TrayIcon::hasButton() const
{
    return !m_icon.icon().isNull();
}

bool TrayIcon::awaitsPlacement() const
{
    return onX11() && x11TrayIconWindowExists() && !x11TrayIconGeometry();
}

std::optional<QRect> TrayIcon::geometry() const
{
    if (onX11() && x11TrayIconWindowExists())
        return x11TrayIconGeometry();
    // A StatusNotifierItem host does not tell where it shows the item.
    const QRect rect = m_icon.geometry();
    return rect.isEmpty() ? std::nullopt : std::optional<QRect>(rect);
}

bool TrayIcon::isVisible() const
{
    if (!m_icon.isVisible())
        return false;
    if (onX11() && x11TrayIconWindowExists()) {
        const std::optional<QRect> place = x11TrayIconGeometry();
        return place && onAScreen(*place);
    }
    return statusNotifierItemShown();
}

StatusItemFacts TrayIcon::facts() const
{
    StatusItemFacts facts;
    facts.exists = true;
    facts.length = -2;
    facts.visible = isVisible();
    facts.buttonExists = hasButton();
    facts.buttonWindowExists = (onX11() && x11TrayIconWindowExists()) || statusNotifierItemShown();
    facts.buttonFrame = geometry();
    facts.buttonWindowFrame = facts.buttonFrame;
    return facts;
}
