#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <optional>

class QDBusServiceWatcher;

// Horalune's side of its GNOME Shell top-bar button (app.horalune.Horalune.TopBar.xml): the button's
// clicks, the presses outside the panel that the shell alone sees, the button's menu, and whether the
// button is there at all (its extension owns a bus name while it is enabled). Calls from any other peer
// than the button's are refused.
class TopBarButton : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(bool PanelShown READ panelShown NOTIFY PanelShownChanged)

public:
    static inline const QString objectPath = QStringLiteral("/app/horalune/Horalune/TopBar");
    static inline const QString buttonService = QStringLiteral("app.horalune.Horalune.TopBarButton");
    static inline const QString buttonPath = QStringLiteral("/app/horalune/Horalune/TopBarButton");
    static inline const QString buttonInterface = QStringLiteral("app.horalune.Horalune.TopBarButton");
    // The extension that draws the button.
    static inline const QString extensionUuid = QStringLiteral("horalune@horalune.app");

    // The button's rectangle in the stage's pixels, and its monitor's scale.
    struct Place
    {
        QRect rect;
        double scale = 1;
    };

    // Serves the interface on `bus`; the menu's entries are `menuLabels`, in their order.
    TopBarButton(const QDBusConnection &bus, QStringList menuLabels, QObject *parent = nullptr);
    ~TopBarButton() override;

    // Whether the button is on the top bar now.
    bool isPresent() const { return m_present; }
    bool panelShown() const { return m_panelShown; }
    void setPanelShown(bool shown);
    // Asked of the button (at most a moment's wait); none when it is not there or does not answer.
    std::optional<Place> place() const;
    // The panel, a Wayland window of the program's that the shell alone can place, was just shown: the
    // shell puts it under the button (without a wait for its answer).
    void placePanel() const;

public Q_SLOTS:
    // The interface, called by the button's extension.
    void Toggle(int x, int y, int width, int height, double scale);
    void PressedOutside();
    QStringList MenuLabels();
    void ActivateMenuEntry(uint index);

Q_SIGNALS:
    void PanelShownChanged(bool shown);
    void toggleRequested(const Place &button);
    void pressedOutside();
    void menuEntryActivated(int index);
    void presenceChanged(bool present);

private:
    bool isFromButton();
    void setOwner(const QString &owner);

    QDBusConnection m_bus;
    QStringList m_menuLabels;
    QDBusServiceWatcher *m_watcher;
    // The unique name of the connection that owns the button's name, as the watcher last reported it.
    QString m_owner;
    bool m_present = false;
    bool m_panelShown = false;
};

Q_DECLARE_METATYPE(TopBarButton::Place)
