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
    // Where the offered page lies, as people read the host and, where it differs, as the browser asks
    // for it ("bücher.example (xn--bcher-kva.example)"): a look-alike letter shows in the second form.
    QString pageHost() const;

    static QString hostAsRead(const QUrl &page);

private:
    void present(const QString &heading, const QString &detail, const QUrl &page);

    QVersionNumber m_currentVersion;
    QLabel *m_heading;
    QLabel *m_detail;
    QLabel *m_pageHost;
    QPushButton *m_download;
    QPushButton *m_close;
    QUrl m_page;
};
