import QtQuick

// One of the program's monochrome symbols, drawn white at the given size; opacity gives the shade.
Image {
    required property string symbol
    property real size: 11

    source: "image://symbols/" + symbol
    width: size
    height: size
    sourceSize.width: Math.ceil(size * 2)
    sourceSize.height: Math.ceil(size * 2)
    smooth: true
    mipmap: true
    Accessible.ignored: true
}
