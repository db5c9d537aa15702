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
    // Qt 6.8 lays the texture out by the width rounded to whole logical pixels (7 at 1.5x: 10.5 device
    // pixels), which gave the dot a pixel more on one side: there it is sized to the dot's device pixels.
    textureSize: roundsItsSize ? Qt.size(devicePixels, devicePixels) : Qt.size(0, 0)
    radius: 0
    cornerRadius: width / 2
    smooth: false
}
