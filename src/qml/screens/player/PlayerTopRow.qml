import QtQuick
import QtQuick.Layouts
import Ombrix

// The overlay's top row in reading order: back, the logo, number and title, the LIVE badge,
// then tracks, fit mode and stream information. Down goes to the bottom block.
Item {
    id: top

    required property OverlayController overlay
    required property TrackChooser tracks
    required property InfoPanel info
    required property var item
    required property color accent

    signal backClicked()
    signal tracksClicked()
    signal downPressed()

    function focusFit() { fitButton.forceActiveFocus(); }
    function _clock(seconds) { return Qt.formatTime(new Date(seconds * 1000), "hh:mm"); }

    implicitHeight: row.implicitHeight + 32

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down) {
            event.accepted = true;
            top.overlay.show();
            top.downPressed();
        }
    }

    // Black at 87 % fading out downwards.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.87) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        // Clicked only: the keys reach back through Escape.
        MaterialIcon {
            name: top.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
            size: 30
            color: "white"
            Accessible.role: Accessible.Button
            Accessible.name: Tr.tr("back")
            Accessible.onPressAction: top.backClicked()

            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                cursorShape: Qt.PointingHandCursor
                onClicked: top.backClicked()
            }
        }
        NetImage {
            visible: (top.item.logo || "") !== ""
            Layout.preferredWidth: 56
            Layout.preferredHeight: 40
            url: top.item.logo || ""
            fit: "contain"
            placeholder: "live_tv"
        }
        // The number in the accent colour, then the title: two plain texts, as a title is the
        // server's and must never be read as markup.
        Text {
            objectName: "playerNumber"
            visible: (top.item.number || "") !== ""
            textFormat: Text.PlainText
            text: top.item.number || ""
            color: top.accent
            font.pixelSize: 20
            font.bold: true
            Accessible.ignored: true
        }
        // The title and, for a programme of the archive, its channel and times under it.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "playerTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: top.item.title || ""
                // Both lines start on the interface's side whatever their script.
                horizontalAlignment: Text.AlignLeft
                color: "white"
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.Heading
                Accessible.name: ((top.item.number || "") + " " + (top.item.title || "")).trim()
            }
            Text {
                objectName: "playerChannel"
                visible: !!top.item.catchup
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: top.item.catchup
                      ? top.item.catchup.channel + "  ·  \u200E" + top._clock(top.item.catchup.start) +
                        " - " + top._clock(top.item.catchup.end)
                      : ""
                horizontalAlignment: Text.AlignLeft
                color: "#E0E0E0"
                font.pixelSize: 15
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Rectangle {
            visible: top.overlay.live
            implicitWidth: badge.implicitWidth + 16
            implicitHeight: badge.implicitHeight + 6
            radius: 6
            // Dark enough red for white text at 4.5:1.
            color: "#C62828"

            Text {
                id: badge
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: Tr.tr("live_badge")
                color: "white"
                font.pixelSize: 13
                font.bold: true
            }
        }
        RecordButton {
            item: top.item
            live: top.overlay.live
        }
        OverlayButton {
            objectName: "playerTracksTop"
            visible: top.tracks.hasChoice
            icon: "subtitles"
            iconSize: 28
            tip: Tr.tr("tracks")
            action: () => top.tracksClicked()
        }
        OverlayButton {
            id: fitButton
            objectName: "playerTop"
            icon: "aspect_ratio"
            iconSize: 28
            tip: Tr.tr("aspect")
            action: () => top.overlay.cycleFit()
        }
        OverlayButton {
            objectName: "playerInfoTop"
            icon: "info"
            iconSize: 28
            tip: Tr.tr("streamInfo")
            checkable: true
            selected: top.info.visible
            action: () => top.info.toggle()
        }
    }
}
