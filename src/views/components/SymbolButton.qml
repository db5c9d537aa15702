import QtQuick

// A plain button showing a symbol: no frame, no background, just the symbol that takes the click.
Pressable {
    id: button

    property alias symbol: icon.symbol
    property alias size: icon.size
    property real symbolOpacity: 1
    readonly property bool hovered: mouse.containsMouse
    property string accessibleName

    implicitWidth: size + 6
    implicitHeight: size + 6
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    focusRadius: height / 2 + 4

    SymbolIcon {
        id: icon
        symbol: "xmark"
        anchors.centerIn: parent
        opacity: button.symbolOpacity
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
