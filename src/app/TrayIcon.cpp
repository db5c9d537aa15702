#include "TrayIcon.h"

#include "app/StatusIcon.h"
#include "platform/StatusNotifierItem.h"
#include "platform/StatusNotifierWatcher.h"
#include "platform/X11TrayAppearance.h"
#include "platform/X11TrayIconGeometry.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <xcb/xcb.h>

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

// Qt draws an XEmbed tray's icon into a widget of this class; there is one per tray icon, made only
// when a tray exists.
const QWidget *trayIconWidget()
{
    if (!onX11())
        return nullptr;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 && widget->isVisible())
            return widget;
    }
    return nullptr;
}

bool x11TrayIconWindowExists()
{
    return trayIconWidget() != nullptr;
}

std::optional<quint32> x11TrayIconWindow()
{
    const QWidget *widget = trayIconWidget();
    return widget ? std::optional(quint32(widget->winId())) : std::nullopt;
}

std::optional<QRect> x11TrayIconGeometry()
{
    const QWidget *widget = trayIconWidget();
    return widget ? x11EmbeddedWindowGeometry(quint32(widget->winId()), widget->devicePixelRatioF())
                  : std::nullopt;
}

} // namespace

TrayIcon::TrayIcon(TrayProtocol protocol, MenuFactory makeMenu, QObject *parent)
    : QObject(parent)
    , m_protocol(protocol)
    , m_makeMenu(std::move(makeMenu))
{
    if (protocol == TrayProtocol::statusNotifierItem) {
        m_item = new StatusNotifierItem(this);
        connect(m_item, &StatusNotifierItem::activated, this, &TrayIcon::activatedAt);
        connect(m_item, &StatusNotifierItem::activationTokenProvided, this, &TrayIcon::activationTokenProvided);
        // Hosts that draw no menu of their own ask for it.
        connect(m_item, &StatusNotifierItem::contextMenuRequested, this, [this](QPoint at) {
            Q_EMIT menuShowing();
            menu()->popup(at);
        });
        connect(m_item, &StatusNotifierItem::menuShowing, this, &TrayIcon::menuShowing);
        m_item->setMenuOnLeftClick(statusNotifierWatcherIsGnomeShell());
        connect(m_item, &StatusNotifierItem::menuEntryTriggered, this, [this](int entry) {
            if (entry == StatusNotifierItem::showPanel) {
                Q_EMIT showRequested();
                return;
            }
            const QList<QAction *> actions = menu()->actions();
            // The menu's entries and the D-Bus menu's ids stand in the same order.
            if (QAction *action = actions.value(entry == StatusNotifierItem::checkForUpdates ? 0 : actions.size() - 1))
                action->trigger();
        });
    } else {
        m_icon = new QSystemTrayIcon(this);
        m_icon->setToolTip(u"Horalune"_s);
        // The menu opens where the right button went down, as Qt opens an icon's own menu.
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Context)
                menu()->popup(QCursor::pos());
        });
        connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
        if (onX11())
            QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // The icon is there before any tray asks for it.
    setColor(statusIconColor(std::nullopt, std::nullopt));
    if (m_item)
        m_item->registerWithWatcher();
    else
        m_icon->show();
}

TrayIcon::~TrayIcon()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_icon)
        m_icon->hide();
    delete m_menu;
}

QMenu *TrayIcon::menu()
{
    // Made on first use: nothing at start needs it.
    if (!m_menu) {
        m_menu = m_makeMenu();
        connect(m_menu, &QMenu::aboutToHide, this, [this] { Q_EMIT menuClosed(m_menu->geometry()); });
    }
    return m_menu;
}

void TrayIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    QList<QImage> images;
    // A StatusNotifierItem host does not say what its panel looks like: an outlined clock reads on
    // light and dark panels alike.
    const std::optional<QColor> outline = m_item ? std::optional<QColor>(statusIconOutline(color)) : std::nullopt;
    for (const qreal ratio : { 1.0, 2.0 })
        images.append(drawStatusIcon(ratio, color, outline));
    if (m_item) {
        // A symbolic icon from the theme lets the host colour it; the drawn clock stands in otherwise.
        const QString symbolic = u"app.horalune.Horalune-symbolic"_s;
        m_item->setIcon(QIcon::hasThemeIcon(symbolic) ? symbolic : QString(), images);
        return;
    }
    QIcon icon;
    for (QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    m_icon->setIcon(icon);
}

bool TrayIcon::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    xcb_window_t window = XCB_NONE;
    if (type == XCB_REPARENT_NOTIFY)
        window = static_cast<const xcb_reparent_notify_event_t *>(message)->window;
    else if (type == XCB_CONFIGURE_NOTIFY)
        window = static_cast<const xcb_configure_notify_event_t *>(message)->window;
    // The tray took the icon in or moved it: look at the tray once things have settled. A tray that
    // takes the icon in (one started late, or again after a restart) may paint its background only a
    // moment later, so its colours are read again then.
    if (window != XCB_NONE && !m_followPending && x11TrayIconWindow() == window) {
        m_followPending = true;
        QTimer::singleShot(0, this, &TrayIcon::followTray);
        if (type == XCB_REPARENT_NOTIFY) {
            for (const int settled : { 300, 1500 })
                QTimer::singleShot(settled, this, &TrayIcon::followTray);
        }
    }
    return false;
}

void TrayIcon::followTray()
{
    m_followPending = false;
    const std::optional<QRect> place = x11TrayIconGeometry();
    if (!place)
        return;
    setColor(statusIconColor(x11TrayForegroundColor(), x11BackgroundAround(*place)));
    Q_EMIT placed();
}

bool TrayIcon::hasButton() const
{
    return m_item ? !m_item->iconPixmap().isEmpty() : !m_icon->icon().isNull();
}

bool TrayIcon::awaitsPlacement() const
{
    return m_icon && onX11() && x11TrayIconWindowExists() && !x11TrayIconGeometry();
}

std::optional<QRect> TrayIcon::geometry() const
{
    // A StatusNotifierItem host tells where the item is only with a click.
    if (m_item)
        return std::nullopt;
    if (onX11() && x11TrayIconWindowExists())
        return x11TrayIconGeometry();
    const QRect rect = m_icon->geometry();
    return rect.isEmpty() ? std::nullopt : std::optional<QRect>(rect);
}

bool TrayIcon::isVisible() const
{
    if (m_item)
        return statusNotifierItemShown();
    if (!m_icon->isVisible())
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
    // Registered with a host is what "visible" already asked of a StatusNotifierItem.
    facts.buttonWindowExists = m_item ? *facts.visible
                                      : (onX11() && x11TrayIconWindowExists()) || statusNotifierItemShown();
    facts.buttonFrame = geometry();
    facts.buttonWindowFrame = facts.buttonFrame;
    return facts;
}
