#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The notices the panel's views post to the application: "hidePanel" (the close control, Escape), on
// which the application hides the panel, the settings card's request for an update check, and the
// user's taking the panel by its header to move it.
class PanelNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PanelNotifier &shared();
    static PanelNotifier *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void postHidePanel() { Q_EMIT hidePanel(); }
    Q_INVOKABLE void requestUpdateCheck() { Q_EMIT updateCheckRequested(); }
    Q_INVOKABLE void postMovedByHand() { Q_EMIT movedByHand(); }

Q_SIGNALS:
    void hidePanel();
    void updateCheckRequested();
    void movedByHand();

private:
    PanelNotifier() = default;
};
