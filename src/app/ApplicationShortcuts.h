#pragma once

#include <QObject>

// The application-wide key equivalents of a desktop program without a menu bar: Ctrl+Q quits from any of
// its windows. The edit shortcuts are the text fields' own.
class ApplicationShortcuts : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
