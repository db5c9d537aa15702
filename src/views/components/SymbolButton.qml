import QtQuick

// A plain button showing a symbol: no frame, no background, just the symbol that takes the click.
Item {
    id: button

    property alias symbol: icon.symbol
    property alias size: icon.size
    property real symbolOpacity: 1
    readonly property bool hovered: mouse.containsMouse
    property string accessibleName

    signal clicked

    implicitWidth: size + 6
    implicitHeight: size + 6
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) clicked()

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
