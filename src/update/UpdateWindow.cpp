/*
 * Shows the progress and the outcome of an update check in one reusable window. showChecking() and
 * showResult() only choose the texts and the page; present() puts them into the widgets and brings
 * the window forward. Whether the page is valid decides if the host line and the download button
 * appear. The getters read back from the widgets what is displayed.
 */
#include "UpdateWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The Qt::Dialog flag makes this a window of its own even when it has a parent.
UpdateWindow::UpdateWindow(const QVersionNumber &currentVersion, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_currentVersion(currentVersion)
    , m_heading(new QLabel(this))
    , m_detail(new QLabel(this))
    , m_pageHost(new QLabel(this))
    , m_download(new QPushButton(tr("Open Download Page"), this))
    , m_close(new QPushButton(tr("OK"), this))
{
    setWindowTitle(tr("Software Update"));
    setObjectName(u"updateWindow"_s);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text keeps a host name from being interpreted as markup.
    m_pageHost->setTextFormat(Qt::PlainText);
    m_pageHost->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_download);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_detail);
    layout->addWidget(m_pageHost);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // Reads m_page at the time of the click, so the button opens the page of the latest present()
    // call.
    connect(m_download, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(m_page);
        close();
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void UpdateWindow::showChecking()
{
    // The empty URL is invalid, so a download offered by an earlier result disappears while a new
    // check runs.
    present(tr("Checking for updates…"), tr("Horalune %1").arg(m_currentVersion.toString()), {});
}

void UpdateWindow::showResult(const UpdateCheckResult &result)
{
    switch (result.kind) {
    case UpdateCheckResult::Kind::upToDate:
        present(tr("You’re up to date."),
            tr("Horalune %1 is the newest version available.").arg(m_currentVersion.toString()), {});
        break;
    case UpdateCheckResult::Kind::updateAvailable:
        present(tr("A new version of Horalune is available."),
            tr("Horalune %1 is available; you have %2.")
                .arg(result.latestVersion, m_currentVersion.toString()),
            result.downloadPage);
        break;
    case UpdateCheckResult::Kind::failed:
        present(tr("The update check did not succeed."), result.error, {});
        break;
    }
}

// Replaces everything an earlier call left behind, so calls may come in any order. Exactly one
// button is the default: the download if there is a page, OK otherwise.
void UpdateWindow::present(const QString &heading, const QString &detail, const QUrl &page)
{
    m_heading->setText(heading);
    m_detail->setText(detail);
    m_page = page;
    m_pageHost->setText(page.isValid() ? tr("The download page is on %1.").arg(hostAsRead(page)) : QString());
    m_pageHost->setVisible(page.isValid());
    m_download->setVisible(page.isValid());
    m_close->setDefault(!page.isValid());
    m_download->setDefault(page.isValid());
    // Comes after the visibility changes, since hidden widgets take no room in the layout.
    adjustSize();
    show();
    raise();
    activateWindow();
}

QString UpdateWindow::heading() const
{
    return m_heading->text();
}

QString UpdateWindow::detail() const
{
    return m_detail->text();
}

QString UpdateWindow::pageHost() const
{
    return m_pageHost->text();
}

// Gives the host once if both forms agree, as for "example.org". Otherwise the readable form comes
// first and the encoded one in brackets: "bücher.example (xn--bcher-kva.example)". A lookalike
// letter thus shows up in the second form.
QString UpdateWindow::hostAsRead(const QUrl &page)
{
    // Qt shows a host in Unicode only under the top-level domains it trusts; here both forms are
    // shown instead, whatever the domain.
    const QByteArray ace = QUrl::toAce(page.host(QUrl::FullyEncoded));
    const QString read = QUrl::fromAce(ace, QUrl::IgnoreIDNWhitelist);
    const QString asked = QString::fromLatin1(ace);
    return read == asked ? asked : u"%1 (%2)"_s.arg(read, asked);
}

bool UpdateWindow::offersDownload() const
{
    // Asks for the button's own hidden state, because isVisible() would also be false whenever the
    // window itself is closed.
    return !m_download->isHidden();
}
