#pragma once

#include "TimezoneManager.h"

#include <QObject>
#include <QPointer>

// Points a view's helper object at another model: false when it already pointed there; otherwise the
// old model's connections (and its scheduling help's) to the helper are dropped and the new model is taken.
inline bool rebindManager(QPointer<TimezoneManager> &current, TimezoneManager *manager, QObject *helper)
{
    if (current == manager)
        return false;
    if (current) {
        QObject::disconnect(current, nullptr, helper, nullptr);
        QObject::disconnect(current->scheduling(), nullptr, helper, nullptr);
    }
    current = manager;
    return true;
}
