#include "ApplicationShortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>

bool ApplicationShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    // Key events reach the window first; looking at them there sees each press once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Quit)) {
        QCoreApplication::quit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
