#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The version as the program shows and records it: "1.0.25 (25)", fixed at build time.
class BuildInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    static QString versionText() { return QStringLiteral(HORALUNE_VERSION " (" HORALUNE_BUILD ")"); }
};
