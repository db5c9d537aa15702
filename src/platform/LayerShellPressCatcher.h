#pragma once

#include "platform/PointerPressMonitor.h"

#include <memory>
#include <vector>

class QWindow;

// Presses elsewhere while a layer-shell panel is shown, where the compositor keeps no keyboard focus for a
// surface that takes it only on demand (sway 1.10 to 1.12 drop it at their next arrangement of the layers, so
// the panel cannot learn of a click elsewhere by losing the keyboard): a transparent surface of the top layer
// over each output's windows, under the panel, takes the press that closes the panel. The bars' strips stay
// uncovered, so that a click on the tray icon still reaches its host. Where the program is built without
// LayerShellQt it never starts.
class LayerShellPressCatcher : public PointerPressMonitor
{
public:
    LayerShellPressCatcher();
    ~LayerShellPressCatcher() override;

    bool start(std::function<void(Button)> onPress, std::function<void()> onRelease) override;
    void stop() override;
    bool reportsOnlyPressesElsewhere() const override { return true; }

private:
    // One for each output, as the outputs were at the last start.
    std::vector<std::unique_ptr<QWindow>> m_surfaces;
};
