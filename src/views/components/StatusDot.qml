import QtQuick
import Horalune

// A small coloured dot, painted as one antialiased circle a whole number of device pixels wide and
// blitted unscaled: a rounded Rectangle at a fractional scale (1.5x) gets a pixel bump on two sides
// from the software renderer's edge fills, and a resampled image a lopsided rim.
ShadowView {
    property real diameter: 7

    readonly property int devicePixels: Math.round(diameter * Screen.devicePixelRatio)

    width: devicePixels / Screen.devicePixelRatio
    height: width
    // Exactly the dot's device pixels: Qt 6.8 rounds the width times the scale up (11 / 1.5 * 1.5 is a
    // hair over 11 in floating point), which gave a texture a pixel too large, squeezed back unevenly.
    textureSize: Qt.size(devicePixels, devicePixels)
    radius: 0
    cornerRadius: width / 2
    smooth: false
}
