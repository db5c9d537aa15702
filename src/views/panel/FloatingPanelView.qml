import QtQuick
import Horalune

// The panel's root: a 320-wide card with a dark translucent background, the header, a divider and the
// zone area. As high as its content, between 150 and 500.
FocusScope {
    id: root

    required property TimezoneManager manager
    property bool isHoveringClose: false

    readonly property real minimumHeight: 150
    readonly property real maximumHeight: 500
    readonly property real zoneAreaPadding: 2 + 10

    width: 320
    // Right to left (Arabic, Hebrew) the whole panel is laid out mirrored.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true
    // The settings card is 400 high with its margins, more where its texts wrap; the panel grows to
    // hold it.
    height: Math.max(minimumHeight, Math.min(maximumHeight, Math.max(content.implicitHeight,
        manager.showSettings ? (settingsCard.item ? settingsCard.item.implicitHeight : 400) : 0)))
    // Opening the settings takes the card's height at once, so that its first frame is whole.
    Behavior on height {
        enabled: !root.manager.showSettings
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutQuad
        }
    }
    focus: true

    // Escape closes the settings first, then the panel.
    Keys.onEscapePressed: {
        if (manager.showSettings)
            manager.showSettings = false;
        else
            PanelNotifier.postHidePanel();
    }

    VisualEffectView {
        anchors.fill: parent
        radius: 12
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(0, 0, 0, root.manager.highContrast ? 0.45 : 0.15)
        Behavior on color {
            ColorAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }
    }
    Rectangle {
        // QML draws a border inside the rectangle, so the line lies wholly within the card.
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    Column {
        id: content
        width: parent.width
        spacing: 0
        // Under the settings the blurred snapshot stands in for it, and the keyboard skips it.
        opacity: blurredContent.hasImage ? 1 - blurredContent.opacity : 1
        enabled: !root.manager.showSettings

        PanelHeaderView {
            id: header
            width: parent.width
            manager: root.manager
            isHoveringClose: root.isHoveringClose
            onCloseHoverChanged: hovering => root.isHoveringClose = hovering
        }
        Text {
            // Said once, plainly, when the settings file cannot be written: changes last until quitting.
            visible: root.manager.settingsSaveError.length > 0
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            bottomPadding: 6
            text: root.manager.settingsSaveError
            wrapMode: Text.WrapAnywhere
            font.pixelSize: 10
            color: "#ff9f0a"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Divider {
            width: parent.width
            lineOpacity: 0.1
        }
        Item {
            id: zoneArea
            width: parent.width
            // As high as the higher of the main column and the search results.
            implicitHeight: Math.max(mainColumn.implicitHeight + root.zoneAreaPadding,
                                     results.count > 0 ? results.implicitHeight + 4 : 0,
                                     moment.visible ? moment.implicitHeight + 4 : 0)

            Column {
                id: mainColumn
                x: 12
                y: 2
                width: parent.width - 24
                spacing: 8

                TimezoneListView {
                    width: parent.width
                    manager: root.manager
                    onRenameFinished: header.focusSearch()
                    onEmptied: header.focusSearch()
                    // Rows beyond the panel's height scroll inside the list.
                    maximumHeight: root.maximumHeight - header.height - 1 - root.zoneAreaPadding
                                   - slider.height - mainColumn.spacing
                                   - (bar.visible ? bar.height + mainColumn.spacing : 0)
                }
                TimeSliderView {
                    id: slider
                    width: parent.width
                    manager: root.manager
                }
                WorkingHoursBar {
                    id: bar
                    width: parent.width
                    visible: root.manager.savedTimezones.length > 0
                    manager: root.manager
                    segmentCount: 48
                }
            }

            Loader {
                // Made only while a typed moment is offered; the hidden views load by their address, so
                // that their types load when first shown, not with the panel.
                id: moment
                x: 12
                y: 4
                z: 1
                width: parent.width - 24
                active: root.manager.scheduling.momentSuggestion.length > 0 && results.count === 0
                visible: active
                Component.onCompleted: setSource("../search/MomentSuggestionView.qml", { manager: root.manager })
            }
            Loader {
                // Made with the first query's results and kept, for their exit fade and later queries.
                id: results
                readonly property int count: item ? item.count : 0
                readonly property bool shown: item ? item.shown : false
                x: 12
                y: 4
                z: 1
                width: parent.width - 24
                active: false
                visible: opacity > 0
                opacity: shown ? 1 : 0
                scale: shown ? 1 : 0.98
                transformOrigin: Item.Top
                Behavior on opacity {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.OutQuad
                    }
                }
                Behavior on scale {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.OutQuad
                    }
                }
                Component.onCompleted: setSource("../search/SearchResultsView.qml", { manager: root.manager })
            }
            Connections {
                target: root.manager
                enabled: !results.active
                function onSearchResultsChanged() {
                    if (root.manager.searchResults.length > 0 || root.manager.placeResults.length > 0)
                        results.active = true;
                }
            }
        }
    }

    // While the settings are open the content shows blurred: a blurred snapshot lies over it. Without
    // a snapshot it has no size, so that it takes no image of the panel's size.
    BlurView {
        id: blurredContent
        width: hasImage ? content.width : 0
        height: hasImage ? content.height : 0
        radius: 8
        visible: opacity > 0
        opacity: root.manager.showSettings ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }
    }
    Connections {
        target: root.manager
        function onShowSettingsChanged() {
            if (root.manager.showSettings) {
                content.grabToImage(result => blurredContent.image = result.image);
                Qt.callLater(() => {
                    if (settingsCard.item)
                        settingsCard.item.focusFirst();
                });
            } else {
                // Back where the settings were opened from, once the content takes input again.
                Qt.callLater(header.focusAfterSettings);
            }
        }
    }

    Rectangle {
        // The scrim over the card while the settings are open; it takes the pointer.
        anchors.fill: parent
        z: 2
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.15)
        visible: opacity > 0
        opacity: root.manager.showSettings ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }
    }
    Loader {
        id: settingsCard
        z: 3
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        active: root.manager.showSettings || opacity > 0
        opacity: root.manager.showSettings ? 1 : 0
        scale: root.manager.showSettings ? 1 : 0.95
        Behavior on opacity {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }
        Behavior on scale {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }
        // By its address: its types load when the settings first open, not with the panel.
        Component.onCompleted: setSource("../settings/SettingsView.qml", { manager: root.manager })
    }
}
