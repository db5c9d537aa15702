#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

// One city of the user's list. `order` is its position, kept equal to the index after every removal.
struct SavedTimezone
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString identifier MEMBER identifier CONSTANT)
    Q_PROPERTY(QString cityName MEMBER cityName CONSTANT)
    Q_PROPERTY(QString countryCode MEMBER countryCode CONSTANT)
    Q_PROPERTY(qint64 order MEMBER order CONSTANT)
    Q_PROPERTY(QString flag READ flag CONSTANT)

public:
    QUuid id;
    QString identifier;
    QString cityName;
    QString countryCode;
    qint64 order = 0;

    QString flag() const;
    bool operator==(const SavedTimezone &) const = default;
};

Q_DECLARE_METATYPE(SavedTimezone)
