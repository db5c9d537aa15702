#pragma once

// Screen readers and magnifiers read the views' places through AT-SPI in the display's own pixels, the
// X server's, as the windows themselves are placed. Qt 6.4's bridge hands on Qt Quick's accessibility in
// Qt's logical pixels, which at a scale of 2 put every control at half its place. This installs
// accessibility for the views' windows and items that reports their places in device pixels (the same
// at a scale of 1). Call once a Qt Quick window exists, so that it is asked before Qt Quick's own.
// It subclasses Qt Quick's private accessible classes: the public API can only replace an item's whole
// accessibility (roles, names, actions, text), not its places alone. Their parts used here are the same
// in Qt 6.4 and 6.8 (both build and pass the end-to-end check at 1x, 1.5x and 2x), and the package holds
// to the Qt release it was built with.
namespace NativeAccessibility {

void install();

} // namespace NativeAccessibility
