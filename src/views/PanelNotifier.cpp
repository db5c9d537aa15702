#include "PanelNotifier.h"

#include <QJSEngine>

PanelNotifier &PanelNotifier::shared()
{
    static PanelNotifier *notifier = new PanelNotifier;
    return *notifier;
}

PanelNotifier *PanelNotifier::create(QQmlEngine *, QJSEngine *)
{
    // The engine must not delete the process-wide instance.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}
