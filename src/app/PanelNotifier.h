#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The process-wide "hidePanel" notice. Any part of the program may post it (the panel's close control,
// Escape); the application hides the panel on it.
class PanelNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PanelNotifier &shared();
    static PanelNotifier *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void postHidePanel() { Q_EMIT hidePanel(); }

Q_SIGNALS:
    void hidePanel();

private:
    PanelNotifier() = default;
};
