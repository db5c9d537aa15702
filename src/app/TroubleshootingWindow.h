#pragma once

#include <QQuickView>

// The window that explains a missing tray icon: titled "Horalune", closable (closing only hides it),
// above other windows, 460 x 420 at least. Its view is made anew at every opening.
class TroubleshootingWindow : public QQuickView
{
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Horalune");

    TroubleshootingWindow();

    // Replaces the view with one showing these texts; an empty log path leaves out the log's block. On
    // GNOME with Horalune's top-bar button off, it offers to turn the button on.
    void setContent(const QString &reason, const QString &diagnosticSummary, const QString &logPath,
        bool topBarButtonOffered = false);
    void setTopBarButtonOffered(bool offered);
    // No longer above other windows nor tied to the panel, once the panel is an ordinary window.
    void becomeOrdinary();
    // A line under the buttons saying what the last action did (where a file went, or why it failed).
    void setStatus(const QString &status);

Q_SIGNALS:
    void retryRequested();
    void showAppNormallyRequested();
    void revealDiagnosticsRequested();
    void copySnapshotRequested();
    void exportSupportFileRequested();
    void topBarButtonRequested();
};
