#include "LaunchContextProbe.h"

#include "model/BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> frameText(const std::optional<QRectF> &frame, const std::optional<QRectF> &primary)
{
    if (!frame || !primary)
        return std::nullopt;
    // The record's convention: origin at the bottom left of the primary screen, y upwards.
    return rectangleText(frame->x() - primary->x(), primary->y() + primary->height() - frame->y() - frame->height(),
        frame->width(), frame->height());
}

} // namespace

QString detectLaunchSource(const std::optional<ParentApplication> &parent, const QProcessEnvironment &environment)
{
    if (const QString service = environment.value(u"XPC_SERVICE_NAME"_s); !service.isEmpty())
        return u"xpc:"_s + service;
    if (!parent)
        return u"unknown"_s;
    if (parent->bundleIdentifier == u"com.apple.loginwindow"_s)
        return u"loginwindow"_s;
    if (parent->localizedName) {
        const QString name = parent->localizedName->toLower();
        if (name.contains(u"loginwindow"_s))
            return u"loginwindow"_s;
        if (name == u"launchd"_s)
            return u"launchd"_s;
    }
    if (parent->bundleIdentifier && !parent->bundleIdentifier->isEmpty())
        return u"parent-app:"_s + *parent->bundleIdentifier;
    if (parent->localizedName && !parent->localizedName->isEmpty())
        return u"parent-process:"_s + *parent->localizedName;
    return u"unknown"_s;
}

std::optional<QString> applicationIdFromCgroup(const QString &cgroup)
{
    // systemd names application units app[-<launcher>]-<id>-<random>.scope or
    // app[-<launcher>]-<id>[@<random>].service, with "-" inside the id escaped as \x2d.
    static const QRegularExpression unit(
        u"(?:^|/)app-(?:[^-/]+-)?([^-/@]+)(?:-[^-/]+\\.scope|(?:@[^/]*)?\\.service)$"_s);
    for (const QString &line : cgroup.split(u'\n', Qt::SkipEmptyParts)) {
        const QString path = line.section(u':', 2);
        const QRegularExpressionMatch match = unit.match(path.trimmed());
        if (match.hasMatch())
            return match.captured(1).replace(u"\\x2d"_s, u"-"_s);
    }
    return std::nullopt;
}

QString threePartVersion(const QString &version)
{
    QStringList parts;
    for (const QString &part : version.split(u'.')) {
        bool ok = false;
        const uint number = part.toUInt(&ok);
        if (!ok || parts.size() == 3)
            break;
        parts.append(QString::number(number));
    }
    while (parts.size() < 3)
        parts.append(u"0"_s);
    return parts.join(u'.');
}

LaunchContextProbe::LaunchContextProbe(QString procRoot, QProcessEnvironment environment)
    : m_procRoot(std::move(procRoot))
    , m_environment(std::move(environment))
{
}

std::optional<ParentApplication> LaunchContextProbe::parentApplication(qint64 parentProcessId) const
{
    if (parentProcessId <= 0)
        return std::nullopt;
    const QDir process(m_procRoot + u'/' + QString::number(parentProcessId));
    if (!process.exists())
        return std::nullopt;
    const auto read = [&process](const QString &name) {
        QFile file(process.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ParentApplication parent;
    parent.bundlePath = nonEmpty(QFileInfo(process.filePath(u"exe"_s)).symLinkTarget());
    parent.localizedName = nonEmpty(read(u"comm"_s).trimmed());
    if (!parent.localizedName && parent.bundlePath)
        parent.localizedName = nonEmpty(QFileInfo(*parent.bundlePath).fileName());
    parent.bundleIdentifier = applicationIdFromCgroup(read(u"cgroup"_s));
    return parent;
}

StartupDiagnostic LaunchContextProbe::makeDiagnostic(
    const QString &stage, const QString &note, const ApplicationFacts &app) const
{
    const qint64 parentProcessId = getppid();
    const std::optional<ParentApplication> parent = parentApplication(parentProcessId);
    const StatusItemFacts &item = app.statusItem;

    StartupDiagnostic record;
    record.timestamp = QDateTime::currentDateTimeUtc();
    record.stage = stage;
    record.note = note;
    record.appVersion = BuildInfo::versionText();
    // The distribution's version (os-release VERSION_ID), e.g. Debian "12" → "12.0.0".
    record.macOSVersion = threePartVersion(QSysInfo::productVersion());
    // "accessory" while no window has a taskbar entry, "regular" after "Show App Normally".
    record.activationPolicy = app.activationPolicy;
    // Linux has no bundle Info dictionary to declare an agent application: the false form.
    record.lsuiElement = false;
    record.launchSource = detectLaunchSource(parent, m_environment);
    record.launchedAtLoginHeuristic = record.launchSource == u"loginwindow"_s;
    // The stored "LaunchAtLogin" setting, not whether the autostart entry exists.
    record.launchAtLoginEnabled = app.launchAtLoginEnabled;
    // Whether one of the program's windows has the input focus.
    record.appIsActive = app.appIsActive;
    record.processID = qint32(QCoreApplication::applicationPid());
    record.parentProcessID = qint32(parentProcessId);
    if (parent) {
        record.parentProcessName = parent->localizedName;
        record.parentBundleIdentifier = parent->bundleIdentifier;
        record.parentBundlePath = parent->bundlePath;
    }
    // The folder the executable lies in stands for the application bundle.
    record.bundlePath = QCoreApplication::applicationDirPath();
    record.executablePath = nonEmpty(QCoreApplication::applicationFilePath());
    record.processArguments = QCoreApplication::arguments();
    // The tray icon object exists (it is recreated on every retry).
    record.statusItemExists = item.exists;
    record.statusItemLength = item.length;
    // Whether a tray really shows it: embedded with a place on a screen (XEmbed), or registered with
    // a StatusNotifierWatcher that has a host.
    record.statusItemVisible = item.visible;
    // The icon has its image to show.
    record.statusButtonExists = item.buttonExists;
    // A tray took the icon in: its window is embedded in the tray host, or its item is registered.
    record.buttonWindowExists = item.buttonWindowExists;
    // Where the icon sits on screen, and the window that holds it.
    record.buttonFrame = frameText(item.buttonFrame, app.primaryScreen);
    record.buttonWindowFrame = frameText(item.buttonWindowFrame, app.primaryScreen);
    return record;
}
