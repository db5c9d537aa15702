#include "LayerShellPressCatcher.h"

#ifdef HORALUNE_LAYER_SHELL
#include <LayerShellQt/Window>
#endif
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>

namespace {

class CatcherSurface : public QRasterWindow
{
public:
    CatcherSurface()
    {
        setFlag(Qt::FramelessWindowHint);
        QSurfaceFormat format;
        format.setAlphaBufferSize(8);
        setFormat(format);
    }

    std::function<void(PointerPressMonitor::Button)> onPress;
    std::function<void()> onRelease;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // As on X11: the left and the right button click into another window, the middle one pastes.
        if (onPress && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
            onPress(event->button() == Qt::LeftButton ? PointerPressMonitor::Button::primary
                                                      : PointerPressMonitor::Button::secondary);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (onRelease && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
            onRelease();
    }
};

} // namespace

LayerShellPressCatcher::LayerShellPressCatcher() = default;
LayerShellPressCatcher::~LayerShellPressCatcher() = default;

bool LayerShellPressCatcher::start(std::function<void(Button)> onPress, std::function<void()> onRelease)
{
#ifdef HORALUNE_LAYER_SHELL
    if (!m_surface) {
        auto *surface = new CatcherSurface;
        m_surface.reset(surface);
        LayerShellQt::Window *layer = LayerShellQt::Window::get(surface);
        layer->setLayer(LayerShellQt::Window::LayerTop);
        layer->setScope(QStringLiteral("horalune-outside-clicks"));
        layer->setAnchors(LayerShellQt::Window::Anchors(LayerShellQt::Window::AnchorTop | LayerShellQt::Window::AnchorBottom
            | LayerShellQt::Window::AnchorLeft | LayerShellQt::Window::AnchorRight));
        layer->setExclusiveZone(0);
        layer->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityNone);
    }
    auto *surface = static_cast<CatcherSurface *>(m_surface.get());
    surface->onPress = std::move(onPress);
    surface->onRelease = std::move(onRelease);
    surface->show();
    return true;
#else
    Q_UNUSED(onPress)
    Q_UNUSED(onRelease)
    return false;
#endif
}

void LayerShellPressCatcher::stop()
{
    if (m_surface)
        m_surface->hide();
}
