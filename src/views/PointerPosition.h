#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QtQml/qqmlregistration.h>

// Where the pointer is on the screen now, as the display server reports it. A window that follows the
// pointer by hand goes by this, not by the events' window-relative positions: while a move of the
// window is still on its way to the server, those are relative to where the window was.
class PointerPosition : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE QPoint current() const { return QCursor::pos(); }
};
