import QtQuick
import Horalune

// The saved cities, east to west, one row each with a divider between rows. Taller lists than the panel
// allows scroll inside it.
ListView {
    id: list

    required property TimezoneManager manager
    property real maximumHeight: 500
    // A row's name field closed (kept or cancelled).
    signal renameFinished
    // The last row was removed from the keyboard: the focus goes elsewhere.
    signal emptied

    function focusRow(index) {
        // Rows removed or added a moment ago are laid out first.
        forceLayout();
        const row = itemAtIndex(index);
        if (!row)
            return false;
        positionViewAtIndex(index, ListView.Contain);
        row.forceActiveFocus();
        return true;
    }

    implicitHeight: Math.min(contentHeight, maximumHeight)
    interactive: contentHeight > height
    clip: interactive
    boundsBehavior: Flickable.StopAtBounds
    // Every row exists, so the height is exact and nothing is built while scrolling.
    cacheBuffer: 100000

    // Above the rows, for the wheel alone: whole rows a click on every Qt release.
    MouseArea {
        parent: list
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        enabled: list.interactive
        onWheel: wheel => {
            const row = list.itemAtIndex(0);
            list.contentY = WheelScroll.contentY(list.contentY, wheel.angleDelta, wheel.pixelDelta,
                                                 row ? row.height : 0, list.originY,
                                                 list.originY + list.contentHeight - list.height);
        }
    }

    model: TimezoneListModel {
        id: rows
        manager: list.manager
        active: list.Window.window !== null && list.Window.window.visible
    }

    delegate: TimezoneRowView {
        id: row
        width: list.width
        manager: list.manager
        showsDivider: row.index < list.count - 1
        onRemoveRequested: {
            const fromKeyboard = row.activeFocus;
            const index = row.index;
            rows.removeTimezone(row.zoneId);
            // The focus goes to the row that takes the removed one's place, or the one above.
            if (fromKeyboard)
                Qt.callLater(() => list.focusRow(Math.min(index, list.count - 1)) || list.emptied());
        }
        onMoveFocus: step => list.focusRow(row.index + step)
        onEditRequested: rows.beginTimeEdit(row.zoneId)
        onCommitRequested: rows.commitTimeEdit(row.zoneId)
        onRenameRequested: name => list.manager.scheduling.renameTimezone(row.zoneId, name)
        onRenameFinished: list.renameFinished()
    }

    remove: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: 200
            easing.type: Easing.OutQuad
        }
    }
    add: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 200
            easing.type: Easing.OutQuad
        }
    }
    displaced: Transition {
        NumberAnimation {
            property: "y"
            duration: 200
            easing.type: Easing.OutQuad
        }
    }
    move: displaced

    Rectangle {
        // A thin scroll indicator while the list scrolls.
        visible: list.interactive
        anchors.right: parent.right
        width: 3
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.25)
        y: list.visibleArea.yPosition * list.height
        height: list.visibleArea.heightRatio * list.height
    }
}
