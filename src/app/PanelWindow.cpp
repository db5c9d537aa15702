#include "PanelWindow.h"

#include "model/TimezoneManager.h"
#include "views/NativeAccessibility.h"
#include "views/SymbolImageProvider.h"

#include <QKeyEvent>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

PanelWindow::PanelWindow(TimezoneManager *manager)
{
    setTitle(title);
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::transparent);
    // The window takes the panel view's size; the view keeps itself 320 wide and 150 to 500 high.
    setResizeMode(QQuickView::SizeViewToRootObject);
    engine()->addImportPath(u"qrc:/qt/qml"_s);
    SymbolImageProvider::install(engine());
    NativeAccessibility::install();
    setInitialProperties({ { u"manager"_s, QVariant::fromValue(manager) } });
    setSource(QUrl(u"qrc:/qt/qml/Horalune/panel/FloatingPanelView.qml"_s));
    for (const QQmlError &error : errors())
        qWarning("%s", qPrintable(error.toString()));
}

void PanelWindow::becomeRegularWindow()
{
    // The window manager reads the window's type when it is mapped: change it while hidden.
    const bool wasVisible = isVisible();
    hide();
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    if (wasVisible)
        show();
}

void PanelWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_swallow && m_swallow(event->nativeScanCode())) {
        event->accept();
        return;
    }
    QQuickView::keyPressEvent(event);
}
