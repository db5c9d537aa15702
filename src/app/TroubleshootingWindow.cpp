/*
 * Hosts a QML view in a window and relays the view's requests as signals of its own, leaving the
 * actions to whoever connects to them. The constructor prepares the engine once; setContent then
 * loads a fresh view, and the later setters write to whichever view is loaded.
 */
#include "TroubleshootingWindow.h"

#include "views/NativeAccessibility.h"
#include "views/SymbolImageProvider.h"

#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::Literals::StringLiterals;

namespace {
const QUrl viewUrl(u"qrc:/qt/qml/Horalune/troubleshooting/TroubleshootingView.qml"_s);
}

TroubleshootingWindow::TroubleshootingWindow()
{
    setTitle(title);
    // A dialog, so that, once made transient for the panel, window managers keep it in front of the panel
    // (the panel, a tool window, stands above the program's ordinary windows).
    setFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setMinimumSize(QSize(460, 420));
    resize(460, 420);
    setResizeMode(QQuickView::SizeRootObjectToView);
    // The engine outlives each view, so this set-up serves every later load and must come before
    // the first.
    engine()->addImportPath(u"qrc:/qt/qml"_s);
    SymbolImageProvider::install(engine());
    NativeAccessibility::install();
}

void TroubleshootingWindow::setContent(
    const QString &reason, const QString &diagnosticSummary, const QString &logPath, bool topBarButtonOffered)
{
    setSource(QUrl());
    // Initial properties take effect only while the root object is created, so they are set before
    // the source.
    setInitialProperties({ { u"reason"_s, reason }, { u"diagnosticSummary"_s, diagnosticSummary },
        { u"logPath"_s, logPath }, { u"topBarButtonOffered"_s, topBarButtonOffered } });
    setSource(viewUrl);
    for (const QQmlError &error : errors())
        qWarning("%s", qPrintable(error.toString()));
    QQuickItem *view = rootObject();
    if (!view)
        return;
    // Grows but never shrinks: at 420 high, an implicit height of 500 gives 500, while 380 leaves
    // 420.
    resize(width(), qMax(height(), qRound(view->implicitHeight())));
    // The view's signals are declared in QML, so they are connected by name at run time; these
    // connections end with the view, so reopening does not double them.
    connect(view, SIGNAL(retryRequested()), this, SIGNAL(retryRequested()));
    connect(view, SIGNAL(showAppNormallyRequested()), this, SIGNAL(showAppNormallyRequested()));
    connect(view, SIGNAL(revealDiagnosticsRequested()), this, SIGNAL(revealDiagnosticsRequested()));
    connect(view, SIGNAL(copySnapshotRequested()), this, SIGNAL(copySnapshotRequested()));
    connect(view, SIGNAL(exportSupportFileRequested()), this, SIGNAL(exportSupportFileRequested()));
    connect(view, SIGNAL(topBarButtonRequested()), this, SIGNAL(topBarButtonRequested()));
}

void TroubleshootingWindow::setTopBarButtonOffered(bool offered)
{
    if (QQuickItem *view = rootObject())
        view->setProperty("topBarButtonOffered", offered);
}

void TroubleshootingWindow::setStatus(const QString &status)
{
    // Without a view the text is dropped, and setContent does not carry it over to a new one.
    if (QQuickItem *view = rootObject())
        view->setProperty("status", status);
}

void TroubleshootingWindow::becomeOrdinary()
{
    // The window manager reads the transient parent when the window is mapped: shown again without it.
    const bool wasVisible = isVisible();
    hide();
    setTransientParent(nullptr);
    // Replaces the whole set of flags, so the stay-on-top hint goes along with the dialog type.
    setFlags(Qt::Window);
    if (wasVisible)
        show();
}
