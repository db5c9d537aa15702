#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The notices the panel's views post to the application: "hidePanel" (the close control, Escape), on
// which the application hides the panel, the settings card's request for an update check, the user's
// taking the panel by its header to move it, and turning on Horalune's top-bar button where the
// application offers it.
class PanelNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // GNOME, with Horalune's top-bar button installed but off.
    Q_PROPERTY(bool topBarButtonOffered READ topBarButtonOffered NOTIFY topBarButtonOfferedChanged)

public:
    static PanelNotifier &shared();
    static PanelNotifier *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void postHidePanel() { Q_EMIT hidePanel(); }
    Q_INVOKABLE void requestUpdateCheck() { Q_EMIT updateCheckRequested(); }
    Q_INVOKABLE void postMovedByHand() { Q_EMIT movedByHand(); }
    Q_INVOKABLE void requestTopBarButton() { Q_EMIT topBarButtonRequested(); }

    bool topBarButtonOffered() const { return m_topBarButtonOffered; }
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
    void topBarButtonRequested();
    void topBarButtonOfferedChanged();

private:
    PanelNotifier() = default;

    bool m_topBarButtonOffered = false;
};
