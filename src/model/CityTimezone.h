/*
 * Describes one catalogue entry as a plain value whose stored fields are readable as constant
 * properties through Qt's meta-object system. The flag is the one property computed on reading,
 * from the country code, so it cannot disagree with it.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>

// One entry of the built-in catalogue of cities and US states.
struct CityTimezone
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString city MEMBER city CONSTANT)
    Q_PROPERTY(QString country MEMBER country CONSTANT)
    Q_PROPERTY(QString countryCode MEMBER countryCode CONSTANT)
    Q_PROPERTY(QString timezoneIdentifier MEMBER timezoneIdentifier CONSTANT)
    Q_PROPERTY(QStringList abbreviations MEMBER abbreviations CONSTANT)
    Q_PROPERTY(QString flag READ flag CONSTANT)

public:
    QUuid id;
    QString city;
    QString country;
    QString countryCode;
    QString timezoneIdentifier;
    QStringList abbreviations;

    QString flag() const;
    // Compares the six stored fields, id included: the same city under another id is a different
    // entry.
    bool operator==(const CityTimezone &) const = default;
};

Q_DECLARE_METATYPE(CityTimezone)
