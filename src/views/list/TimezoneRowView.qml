import QtQuick
import Horalune

// One saved city: flag, name and offset, date when it differs, time, and the hour's coloured dot,
// which turns into a remove control under the pointer. A click on the time opens the time field.
// From the keyboard: Return or F2 opens the time field, Delete removes the city, the menu key or
// Shift+F10 opens its menu, Up and Down move to the neighbouring rows.
Item {
    id: row

    required property TimezoneManager manager
    required property int index
    required property string zoneId
    required property string flag
    required property string cityName
    required property string offsetLabel
    required property string dayLabel
    required property string formattedTime
    required property color categoryColor
    required property string categoryText
    required property bool editing
    required property string clockChange
    property bool showsDivider: false
    property bool renaming: false
    property bool menuOpen: false
    readonly property bool isHovering: hover.hovered

    signal removeRequested
    signal editRequested
    signal commitRequested
    signal renameRequested(string name)
    signal renameFinished
    signal moveFocus(int step)

    readonly property real rowHeight: nameBlock.implicitHeight + 12

    implicitHeight: rowHeight + (showsDivider ? 1 : 0)
    Accessible.role: Accessible.ListItem
    Accessible.focusable: true
    activeFocusOnTab: true

    // The field or menu opened from the keyboard gives the focus back to the row when it closes.
    property bool openedFromKeyboard: false
    function takeFocusBack() {
        if (openedFromKeyboard) {
            openedFromKeyboard = false;
            forceActiveFocus();
        }
    }
    onEditingChanged: if (!editing) takeFocusBack()
    onMenuOpenChanged: if (!menuOpen) takeFocusBack()
    Keys.onPressed: event => {
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0;
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_F2) {
            openedFromKeyboard = true;
            editRequested();
        } else if (event.key === Qt.Key_Delete) {
            removeRequested();
        } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && shift)) {
            openedFromKeyboard = true;
            openMenu(timeSlot.x, rowHeight - 4);
            menu.item.focusFirst();
        } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            moveFocus(event.key === Qt.Key_Up ? -1 : 1);
        } else {
            return;
        }
        event.accepted = true;
    }
    FocusRing {
        anchors.margins: 0
        radius: 6
    }
    Accessible.name: cityName + ", " + formattedTime + ", " + categoryText
                     + (clockChange.length > 0 ? ", " + clockChange : "")

    HoverHandler {
        id: hover
        onHoveredChanged: row.closeMenuUnlessHovered()
    }
    // The menu at a point of the row, kept inside the row's width.
    function openMenu(x, y) {
        const place = row.mapToItem(menu.parent, Math.min(x, row.width - 110 - 2), y);
        menu.x = place.x;
        menu.y = place.y;
        row.menuOpen = true;
    }
    // The menu reaches below the row: it stays while the pointer is over either.
    function closeMenuUnlessHovered() {
        Qt.callLater(() => {
            if (!hover.hovered && !menu.hovered)
                row.menuOpen = false;
        });
    }
    TapHandler {
        // The row's menu, under the pointer.
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => row.openMenu(eventPoint.position.x, Math.min(eventPoint.position.y, row.rowHeight - 4))
    }

    Text {
        id: flagText
        anchors.left: parent.left
        anchors.leftMargin: 2
        y: (row.rowHeight - height) / 2
        text: row.flag
        font.pixelSize: 12
        Accessible.ignored: true
    }
    Column {
        id: nameBlock
        anchors.left: flagText.right
        anchors.leftMargin: 6
        // The flexible gap before the date or the time is at least 4.
        anchors.right: (dayText.visible ? dayText.left : timeSlot.left)
        anchors.rightMargin: 6 + 4 + 6
        y: 6
        spacing: 1

        Text {
            width: parent.width
            visible: !row.renaming
            // Set, so that a right-to-left layout mirrors it to the flag's side.
            horizontalAlignment: Text.AlignLeft
            text: row.cityName
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.9)
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
        Loader {
            // The fields and the menu load by their address when first used, so that their types do
            // not load with the panel; the rename field starts from the name shown then.
            id: renameField
            width: parent.width
            active: row.renaming
            visible: active
            onActiveChanged: setSource(active ? "RenameField.qml" : "", { initialText: row.cityName })
            Connections {
                target: renameField.item
                function onCommitted(name) {
                    row.renaming = false;
                    row.renameRequested(name);
                    row.renameFinished();
                }
                function onCancelled() {
                    row.renaming = false;
                    row.renameFinished();
                }
            }
        }
        Row {
            anchors.left: parent.left
            spacing: 3
            Text {
                text: row.offsetLabel
                font.pixelSize: 8
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.4)
                Accessible.ignored: true
            }
            SymbolIcon {
                // The clocks of this city change within a week.
                visible: row.clockChange.length > 0
                anchors.verticalCenter: parent.verticalCenter
                symbol: "clock-arrow-circlepath"
                size: 8
                opacity: 0.6
                HoverHandler {
                    id: changeHover
                }
            }
        }
    }
    Text {
        id: dayText
        visible: row.dayLabel.length > 0
        anchors.right: timeSlot.left
        anchors.rightMargin: 6
        y: (row.rowHeight - height) / 2
        text: row.dayLabel
        font.pixelSize: 8
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.4)
        Accessible.ignored: true
    }
    Item {
        id: timeSlot
        objectName: "timeSlot"
        anchors.right: statusSlot.left
        anchors.rightMargin: 6
        width: 72
        height: row.rowHeight

        Text {
            visible: !row.editing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.formattedTime
            font.pixelSize: 13
            font.weight: Font.Medium
            font.family: "monospace"
            color: Qt.rgba(1, 1, 1, 0.9)
            Accessible.ignored: true
        }
        MouseArea {
            // The whole slot takes the click, not only the digits.
            anchors.fill: parent
            enabled: !row.editing
            onClicked: row.editRequested()
        }
        Loader {
            id: timeField
            anchors.fill: parent
            active: row.editing
            Component.onCompleted: setSource("TimeEditField.qml", { manager: row.manager })
            Connections {
                target: timeField.item
                function onCommitRequested() {
                    row.commitRequested();
                }
            }
        }
    }
    Item {
        id: statusSlot
        anchors.right: parent.right
        anchors.rightMargin: 2
        width: 16
        height: row.rowHeight

        Item {
            anchors.fill: parent
            opacity: row.isHovering ? 0 : 1
            Behavior on opacity {
                NumberAnimation {
                    duration: 100
                    easing.type: Easing.InOutQuad
                }
            }
            Accessible.role: Accessible.Indicator
            Accessible.name: row.categoryText

            ShadowView {
                // The glow around the dot.
                anchors.centerIn: parent
                width: 7 + 2 * margin
                height: 7 + 2 * margin
                radius: 4
                cornerRadius: 3.5
                color: Qt.rgba(row.categoryColor.r, row.categoryColor.g, row.categoryColor.b, 0.6)
            }
            StatusDot {
                anchors.centerIn: parent
                diameter: 7
                color: row.categoryColor
            }
        }
        SymbolButton {
            anchors.centerIn: parent
            symbol: "xmark"
            size: 7
            symbolOpacity: 0.6
            opacity: row.isHovering ? 1 : 0
            enabled: row.isHovering
            accessibleName: qsTr("Remove %1").arg(row.cityName)
            onClicked: row.removeRequested()
            Behavior on opacity {
                NumberAnimation {
                    duration: 100
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    // The marker's tooltip and the row's menu are made only while they show.
    Loader {
        z: 3
        active: changeHover.hovered && row.clockChange.length > 0
        x: Math.min(nameBlock.x, row.width - width)
        y: row.rowHeight - 2
        sourceComponent: Rectangle {
            width: tipText.implicitWidth + 12
            height: tipText.implicitHeight + 8
            radius: 4
            color: Qt.rgba(0.16, 0.16, 0.17, 0.98)
            border.color: Qt.rgba(1, 1, 1, 0.12)
            Text {
                id: tipText
                anchors.centerIn: parent
                text: row.clockChange
                font.pixelSize: 10
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }
    }
    Loader {
        id: menu
        readonly property bool hovered: item !== null && item.hovered
        // On the window's content, above the list, not inside the row: the menu reaches below the row, and
        // on the last row past the list's end, where Qt 6.11 gives the pointer to no item outside the
        // list's bounds (the menu closed as soon as the pointer moved onto it).
        parent: row.Window.contentItem ?? row
        z: 3
        active: row.menuOpen
        Component.onCompleted: setSource("RowMenu.qml")
        Connections {
            target: menu.item
            function onHoveredChanged() {
                row.closeMenuUnlessHovered();
            }
            function onClosed() {
                row.menuOpen = false;
            }
            function onCopyTimesChosen() {
                row.menuOpen = false;
                row.manager.scheduling.copyTimes();
            }
            function onRenameChosen() {
                row.menuOpen = false;
                row.renaming = true;
            }
        }
    }

    Divider {
        visible: row.showsDivider
        x: 4
        y: row.rowHeight
        width: row.width - 8
        lineOpacity: 0.06
    }
}
