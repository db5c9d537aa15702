#pragma once

#include "StartupDiagnostic.h"

#include <QProcessEnvironment>
#include <QRectF>
#include <QString>
#include <optional>

// The process that started this one, as far as it can be named.
struct ParentApplication
{
    // The process name (/proc/<pid>/comm, else its executable's file name).
    std::optional<QString> localizedName;
    // The desktop application id of the session unit it runs in (app-gnome-org.gnome.Terminal-….scope
    // gives org.gnome.Terminal).
    std::optional<QString> bundleIdentifier;
    // Its executable (/proc/<pid>/exe).
    std::optional<QString> bundlePath;
};

// What the program knows of its own tray icon when a record is made.
struct StatusItemFacts
{
    bool exists = false;
    // The length the item asks for: a square slot, -2 in the record's format.
    std::optional<double> length;
    std::optional<bool> visible;
    bool buttonExists = false;
    bool buttonWindowExists = false;
    // Screen coordinates with the origin at the top left (Qt's); the record turns them over.
    std::optional<QRectF> buttonFrame;
    std::optional<QRectF> buttonWindowFrame;
};

// What the running program tells of itself; the probe adds the process facts.
struct ApplicationFacts
{
    QString activationPolicy;
    bool launchAtLoginEnabled = false;
    bool appIsActive = false;
    StatusItemFacts statusItem;
    // The primary screen, to turn frames over: records count from its bottom left corner, y upwards.
    std::optional<QRectF> primaryScreen;
};

// Who started the process: "xpc:<service>", "loginwindow", "launchd", "parent-app:<id>",
// "parent-process:<name>" or "unknown", by the first rule that matches.
QString detectLaunchSource(const std::optional<ParentApplication> &parent, const QProcessEnvironment &environment);

// The desktop application id of a process from its /proc/<pid>/cgroup text, if it runs in an
// application unit of the session.
std::optional<QString> applicationIdFromCgroup(const QString &cgroup);

// "12" → "12.0.0", "11.7" → "11.7.0": the distribution's version in three decimal parts.
QString threePartVersion(const QString &version);

// Reads the facts of a process from /proc (or another folder laid out like it, for tests).
class LaunchContextProbe
{
public:
    explicit LaunchContextProbe(QString procRoot = QStringLiteral("/proc"),
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // The running parent process; nullopt when there is none (pid 0, or gone from /proc).
    std::optional<ParentApplication> parentApplication(qint64 parentProcessId) const;

    // Every field of a record at this moment, from the program's facts and the process's own.
    StartupDiagnostic makeDiagnostic(const QString &stage, const QString &note, const ApplicationFacts &app) const;

private:
    QString m_procRoot;
    QProcessEnvironment m_environment;
};
