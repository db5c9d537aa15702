#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The notices the panel's views post to the application: "hidePanel" (the close control, Escape), on
// which the application hides the panel, the settings card's request for an update check, the user's
// taking the panel by its header to move it (and, where the compositor places the panel, how far the
// drag went), and turning on Horalune's top-bar button where the application offers it.
class PanelNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // GNOME, with Horalune's top-bar button installed but off.
    Q_PROPERTY(bool topBarButtonOffered READ topBarButtonOffered NOTIFY topBarButtonOfferedChanged)
    // The compositor places the panel by its edges (a layer-shell surface): no window manager moves it, and
    // the window's place is not the program's to set; the application moves it once a drag ends.
    Q_PROPERTY(bool placedByCompositor READ placedByCompositor NOTIFY placedByCompositorChanged)

public:
    static PanelNotifier &shared();
    static PanelNotifier *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void postHidePanel() { Q_EMIT hidePanel(); }
    Q_INVOKABLE void requestUpdateCheck() { Q_EMIT updateCheckRequested(); }
    Q_INVOKABLE void postMovedByHand() { Q_EMIT movedByHand(); }
    // The drag ended: how far the pointer went from where the panel was taken, in its own pixels.
    Q_INVOKABLE void postDraggedBy(int dx, int dy) { Q_EMIT draggedBy(dx, dy); }
    Q_INVOKABLE void requestTopBarButton() { Q_EMIT topBarButtonRequested(); }

    bool topBarButtonOffered() const { return m_topBarButtonOffered; }
    bool placedByCompositor() const { return m_placedByCompositor; }
    void setPlacedByCompositor(bool placed)
    {
        if (placed == m_placedByCompositor)
            return;
        m_placedByCompositor = placed;
        Q_EMIT placedByCompositorChanged();
    }
    void setTopBarButtonOffered(bool offered)
    {
        if (offered == m_topBarButtonOffered)
            return;
        m_topBarButtonOffered = offered;
        Q_EMIT topBarButtonOfferedChanged();
    }

Q_SIGNALS:
    void hidePanel();
    void updateCheckRequested();
    void movedByHand();
    void draggedBy(int dx, int dy);
    void topBarButtonRequested();
    void topBarButtonOfferedChanged();
    void placedByCompositorChanged();

private:
    PanelNotifier() = default;

    bool m_topBarButtonOffered = false;
    bool m_placedByCompositor = false;
};
