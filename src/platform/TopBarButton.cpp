/*
 * Keeps the panel and its top-bar button in step over D-Bus. The watcher's reports on who owns the
 * button's name feed one stored owner, which settles both whether the button counts as present and
 * whether a calling peer is accepted. The button's geometry arrives either with a toggle call or
 * as the answer to a query, and both ways drop an empty rectangle or an unusable scale before
 * anyone sees it.
 */
#include "TopBarButton.h"

#include "DesktopServiceCall.h"
#include "topbaradaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

namespace {

// The shell answers at once; a button that hangs must not hold the panel up.
constexpr int placeWait = 500;

} // namespace

TopBarButton::TopBarButton(const QDBusConnection &bus, QStringList menuLabels, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_menuLabels(std::move(menuLabels))
    , m_watcher(new QDBusServiceWatcher(buttonService, bus, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    // The adaptor must be a child of this object before registration, because ExportAdaptors
    // serves the adaptors found among its children.
    new TopBarAdaptor(this);
    m_bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &owner) { setOwner(owner); });
    // The watcher reports only later changes, so a button that is already there has to be asked
    // for once. Without a connection there is no bus interface to ask.
    if (m_bus.isConnected())
        setOwner(m_bus.interface()->serviceOwner(buttonService).value());
}

TopBarButton::~TopBarButton()
{
    m_bus.unregisterObject(objectPath);
}

void TopBarButton::setOwner(const QString &owner)
{
    // Stored before the early return: when the name passes straight from one owner to another,
    // presence stays true, yet isFromButton() must compare with the new owner.
    m_owner = owner;
    const bool present = !owner.isEmpty();
    if (present == m_present)
        return;
    m_present = present;
    Q_EMIT presenceChanged(present);
}

void TopBarButton::setPanelShown(bool shown)
{
    if (shown == m_panelShown)
        return;
    m_panelShown = shown;
    Q_EMIT PanelShownChanged(shown);
}

std::optional<TopBarButton::Place> TopBarButton::place() const
{
    if (!m_present)
        return std::nullopt;
    const QDBusMessage reply = callDesktopService(m_bus,
        QDBusMessage::createMethodCall(buttonService, buttonPath, buttonInterface, QStringLiteral("Rect")),
        placeWait,
        QStringLiteral("Horalune's top-bar button did not answer within %1 ms: the panel is placed without it "
                       "until GNOME Shell restarts it").arg(placeWait));
    const QList<QVariant> values = reply.arguments();
    // The answer holds x, y, width, height and scale, in that order; an error or a timeout ends
    // here too.
    if (reply.type() != QDBusMessage::ReplyMessage || values.size() != 5)
        return std::nullopt;
    const QRect rect(values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(), values.at(3).toInt());
    const double scale = values.at(4).toDouble();
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (rect.isEmpty() || !(scale > 0))
        return std::nullopt;
    return Place { rect, scale };
}

void TopBarButton::placePanel() const
{
    if (m_present)
        m_bus.asyncCall(QDBusMessage::createMethodCall(buttonService, buttonPath, buttonInterface, QStringLiteral("PlacePanel")));
}

bool TopBarButton::isFromButton()
{
    // The owner the watcher follows: asking the bus at every call would let a flood of calls from
    // elsewhere hold the program in round trips.
    if (!calledFromDBus())
        return true;
    if (!m_owner.isEmpty() && message().service() == m_owner)
        return true;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only Horalune's top-bar button calls this."));
    return false;
}

void TopBarButton::Toggle(int x, int y, int width, int height, double scale)
{
    if (!isFromButton())
        return;
    const QRect rect(x, y, width, height);
    if (rect.isEmpty() || !(scale > 0))
        return;
    Q_EMIT toggleRequested({ rect, scale });
}

void TopBarButton::PressedOutside()
{
    if (isFromButton())
        Q_EMIT pressedOutside();
}

QStringList TopBarButton::MenuLabels()
{
    return m_menuLabels;
}

void TopBarButton::ActivateMenuEntry(uint index)
{
    // With three labels, indexes 0 to 2 pass and 3 is dropped; with none, every index is.
    if (isFromButton() && index < uint(m_menuLabels.size()))
        Q_EMIT menuEntryActivated(int(index));
}
