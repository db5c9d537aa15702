import QtQuick
import Horalune

// A small coloured dot, painted as one antialiased circle a whole number of device pixels wide and
// blitted unscaled: a rounded Rectangle at a fractional scale (1.5x) gets a pixel bump on two sides
// from the software renderer's edge fills, and a resampled image a lopsided rim.
ShadowView {
    property real diameter: 7

    width: Math.round(diameter * Screen.devicePixelRatio) / Screen.devicePixelRatio
    height: width
    radius: 0
    cornerRadius: width / 2
    smooth: false
}
