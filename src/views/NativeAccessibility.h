#pragma once

// Screen readers and magnifiers read the views' places through AT-SPI in the display's own pixels, the
// X server's, as the windows themselves are placed. Qt 6.4's bridge hands on Qt Quick's accessibility in
// Qt's logical pixels, which at a scale of 2 put every control at half its place. This installs
// accessibility for the views' windows and items that reports their places in device pixels (the same
// at a scale of 1). Call once a Qt Quick window exists, so that it is asked before Qt Quick's own.
namespace NativeAccessibility {

void install();

} // namespace NativeAccessibility
