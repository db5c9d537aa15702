#pragma once

#include "CustomShortcutStore.h"
#include "DesktopSession.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>

// The custom shortcuts that GNOME (its settings daemon's media keys), Cinnamon and MATE keep in
// GSettings, read and written through GIO. Horalune's entry is written as the desktop's own settings
// write one (the next free "customN", titled "Horalune") and found again by its command; the desktop's
// list of entries (GNOME, Cinnamon) gains or loses only that entry.
class GSettingsCustomShortcuts final : public CustomShortcutStore
{
public:
    struct Layout;

    // The store of the running desktop (by the session's desktops), if its schemas are installed: a missing
    // schema means "not this desktop". Nothing elsewhere.
    static std::unique_ptr<GSettingsCustomShortcuts> forDesktop(const DesktopSession &session, const QString &command);

    GSettingsCustomShortcuts(const Layout &layout, QString command);

    std::optional<QString> binding() const override;
    bool write(const QString &accelerator, const QString &command) override;
    void remove() override;
    bool isTaken(const QString &accelerator) const override;

private:
    // The paths of the desktop's custom entries (where it keeps no list, those its tools would write).
    QList<QByteArray> entryPaths() const;
    std::optional<QByteArray> ownEntryPath() const;
    QByteArray freeEntryPath() const;
    void removeEntry(const QByteArray &path);
    // Writes the desktop's list of entries: `changed` says whether an entry came or went.
    void setList(QStringList items, bool changed) const;

    const Layout &m_layout;
    QString m_command;
};
