/*
 * Lays a transparent window over each output to report left and right presses that reach it.
 * start() rebuilds these windows only when the outputs have changed, then hands them the callbacks
 * and shows them; stop() hides them and keeps them for the next start(). Without
 * HORALUNE_LAYER_SHELL no window is made and start() returns false.
 */
#include "LayerShellPressCatcher.h"

#ifdef HORALUNE_LAYER_SHELL
#include <LayerShellQt/Window>
#endif
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>

namespace {

class CatcherSurface : public QRasterWindow
{
public:
    CatcherSurface()
    {
        setFlag(Qt::FramelessWindowHint);
        QSurfaceFormat format;
        // Without an alpha channel the transparent fill in paintEvent() could not let the desktop
        // show through.
        format.setAlphaBufferSize(8);
        setFormat(format);
    }

    std::function<void(PointerPressMonitor::Button)> onPress;
    std::function<void()> onRelease;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Source mode overwrites the pixels; with the default blending, painting a transparent
        // colour would leave the buffer's old content in place.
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
        // The same two buttons as for presses, so a middle click reports neither half.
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
    // Made again for the outputs there are now: one that went takes its surface with it.
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The sizes are compared first, which keeps the index into screens in range: with two surfaces
    // and one screen, same is false and the loop never runs. The order counts too, so the same
    // outputs listed differently cause a rebuild.
    bool same = m_surfaces.size() == size_t(screens.size());
    for (size_t i = 0; same && i < m_surfaces.size(); ++i)
        same = m_surfaces[i]->screen() == screens[qsizetype(i)];
    if (!same) {
        m_surfaces.clear();
        for (QScreen *screen : screens) {
            auto surface = std::make_unique<CatcherSurface>();
            // The output is the window's screen, which Qt takes from where the window lies among the
            // outputs of one desktop.
            surface->setScreen(screen);
            surface->setGeometry(screen->geometry());
            LayerShellQt::Window *layer = LayerShellQt::Window::get(surface.get());
            // Above ordinary windows but below the overlay layer, so a panel attached with
            // Layer::overlay still receives its own presses.
            layer->setLayer(LayerShellQt::Window::LayerTop);
            layer->setScope(QStringLiteral("horalune-outside-clicks"));
            layer->setAnchors(LayerShellQt::Window::Anchors(LayerShellQt::Window::AnchorTop
                | LayerShellQt::Window::AnchorBottom | LayerShellQt::Window::AnchorLeft
                | LayerShellQt::Window::AnchorRight));
            // Zero keeps the surface out of the strips that bars reserve, so a press on such a bar
            // still goes to the bar.
            layer->setExclusiveZone(0);
            // Showing or clicking the catcher never moves the keyboard focus to it.
            layer->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityNone);
            m_surfaces.push_back(std::move(surface));
        }
    }
    for (const std::unique_ptr<QWindow> &window : m_surfaces) {
        // The cast relies on the loop above, which stores CatcherSurface objects.
        auto *surface = static_cast<CatcherSurface *>(window.get());
        // Set on each start, because surfaces kept from an earlier one still hold that call's
        // callbacks.
        surface->onPress = onPress;
        surface->onRelease = onRelease;
        surface->show();
    }
    // False when there is no output to cover.
    return !m_surfaces.empty();
#else
    Q_UNUSED(onPress)
    Q_UNUSED(onRelease)
    return false;
#endif
}

void LayerShellPressCatcher::stop()
{
    for (const std::unique_ptr<QWindow> &surface : m_surfaces)
        surface->hide();
}
