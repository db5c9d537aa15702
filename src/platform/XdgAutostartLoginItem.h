#pragma once

#include "model/LoginItem.h"

#include <optional>

// The login item of a freedesktop session: an autostart entry "horalune.desktop" in
// $XDG_CONFIG_HOME/autostart that starts the running executable.
class XdgAutostartLoginItem final : public LoginItem
{
public:
    // An empty folder is the user's config folder's; no executable is the running one.
    explicit XdgAutostartLoginItem(QString autostartDirectory = {}, std::optional<QString> executablePath = {});

    bool registerItem(QString *error) override;
    bool unregisterItem(QString *error) override;

    QString entryPath() const;
    QString executable() const;
    QString desktopEntry() const;

private:
    QString m_autostartDirectory;
    std::optional<QString> m_executablePath;
};

// The program argument of an Exec key, quoted by the Desktop Entry rules: double quotes around it,
// a backslash before ", `, $ and \, "%%" for "%", then the string escapes of the value itself.
QString desktopEntryExecArgument(const QString &path);
