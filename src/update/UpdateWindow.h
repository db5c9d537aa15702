#pragma once

#include "UpdateController.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The small window that answers "Check for Updates...": checking, up to date, a newer version with a
// button that opens its page in the browser, or what went wrong.
class UpdateWindow : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateWindow(const QVersionNumber &currentVersion, QWidget *parent = nullptr);

    void showChecking();
    void showResult(const UpdateCheckResult &result);

    QString heading() const;
    QString detail() const;
    bool offersDownload() const;

private:
    void present(const QString &heading, const QString &detail, const QUrl &page);

    QVersionNumber m_currentVersion;
    QLabel *m_heading;
    QLabel *m_detail;
    QPushButton *m_download;
    QPushButton *m_close;
    QUrl m_page;
};
