#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// One record of the start-up diagnostics log: how the process was started and what its tray icon
// looked like at one step of the launch. Its JSON form is one compact object per log line.
struct StartupDiagnostic
{
    QDateTime timestamp;
    QString stage;
    QString note;
    QString appVersion;
    QString macOSVersion;
    QString activationPolicy;
    bool lsuiElement = false;
    QString launchSource;
    bool launchedAtLoginHeuristic = false;
    bool launchAtLoginEnabled = false;
    bool appIsActive = false;
    qint32 processID = 0;
    qint32 parentProcessID = 0;
    std::optional<QString> parentProcessName;
    std::optional<QString> parentBundleIdentifier;
    std::optional<QString> parentBundlePath;
    QString bundlePath;
    std::optional<QString> executablePath;
    QStringList processArguments;
    bool statusItemExists = false;
    std::optional<double> statusItemLength;
    std::optional<bool> statusItemVisible;
    bool statusButtonExists = false;
    bool buttonWindowExists = false;
    std::optional<QString> buttonFrame;
    std::optional<QString> buttonWindowFrame;

    bool operator==(const StartupDiagnostic &) const = default;

    // The compact JSON object, without a line feed; nullopt when the record cannot be encoded (a
    // length that is not finite). Optional fields without a value leave their key out, the timestamp
    // is whole seconds in UTC and every "/" is written as "\/".
    std::optional<QByteArray> toJson() const;
    // nullopt for anything but one object with every required key of the right type.
    static std::optional<StartupDiagnostic> fromJson(const QByteArray &json);

    // 25 "label: value" lines for people to read, without a final line feed.
    QString summaryText() const;
};

// A rectangle as "{{x, y}, {width, height}}", numbers without a needless fraction.
QString rectangleText(double x, double y, double width, double height);
