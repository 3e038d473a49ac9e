import QtQuick
import QtQuick.Layouts
import Ombrix

// The overlay's bottom block, left to right in every language like a media timeline: the seek
// row (movies and episodes) over the centred controls. Left and right walk the controls in
// screen order; up goes to the seek bar or, for channels, to the top row.
Item {
    id: block

    required property PlayerController controller
    required property OverlayController overlay
    required property TrackChooser tracks
    required property InfoPanel info
    required property color accent

    signal upToTop()
    signal tracksClicked()

    function focusPlay() { playButton.forceActiveFocus(); }
    function focusSeekBar() { seekBar.forceActiveFocus(); }

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + 40

    // Black at 87 % at the bottom edge, fading out upwards.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.87) }
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 4

        RowLayout {
            visible: !block.overlay.live
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "playerElapsed"
                textFormat: Text.PlainText
                text: block.overlay.positionText
                color: "white"
                font.pixelSize: 15
            }
            PlayerSeekBar {
                id: seekBar
                objectName: "playerSeekbar"
                Layout.fillWidth: true
                overlay: block.overlay
                accent: block.accent
                onUpPressed: { block.overlay.show(); block.upToTop(); }
                onDownPressed: { block.overlay.show(); block.focusPlay(); }
            }
            Text {
                objectName: "playerDuration"
                textFormat: Text.PlainText
                text: block.overlay.durationText
                color: "white"
                font.pixelSize: 15
            }
        }

        Row {
            id: controls
            objectName: "bottomRow"
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up) {
                    event.accepted = true;
                    block.overlay.show();
                    if (block.overlay.live)
                        block.upToTop();
                    else
                        block.focusSeekBar();
                } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                    // Unused when nothing of the row is focused: the window moves the focus.
                    if (block.controller.moveInRow(controls, event.key === Qt.Key_Right ? 1 : -1)) {
                        event.accepted = true;
                        block.overlay.show();
                    }
                }
            }

            OverlayButton {
                objectName: "playerPrevious"
                visible: block.overlay.canStep
                anchors.verticalCenter: parent.verticalCenter
                icon: "skip_previous"
                spokenName: Tr.tr("playerPrevious")
                action: () => block.overlay.step(-1)
            }
            OverlayButton {
                objectName: "playerBack10"
                visible: !block.overlay.live
                anchors.verticalCenter: parent.verticalCenter
                icon: "replay_10"
                spokenName: Tr.tr("seekBack10")
                action: () => block.overlay.seekBy(-10000)
            }
            OverlayButton {
                id: playButton
                objectName: "playerPlay"
                anchors.verticalCenter: parent.verticalCenter
                icon: block.overlay.playing ? "pause" : "play_arrow"
                iconSize: 52
                spokenName: block.overlay.playing ? Tr.tr("pause") : Tr.tr("play")
                action: () => block.overlay.togglePlay()
            }
            OverlayButton {
                objectName: "playerForward10"
                visible: !block.overlay.live
                anchors.verticalCenter: parent.verticalCenter
                icon: "forward_10"
                spokenName: Tr.tr("seekForward10")
                action: () => block.overlay.seekBy(10000)
            }
            OverlayButton {
                objectName: "playerNext"
                visible: block.overlay.canStep
                anchors.verticalCenter: parent.verticalCenter
                icon: "skip_next"
                spokenName: Tr.tr("playerNext")
                action: () => block.overlay.step(1)
            }
            PlayerLiveButton {
                objectName: "playerGoLive"
                visible: block.overlay.catchup
                anchors.verticalCenter: parent.verticalCenter
                action: () => block.overlay.goLive()
            }
            OverlayButton {
                objectName: "playerTracksBottom"
                visible: block.overlay.live && block.tracks.hasChoice
                anchors.verticalCenter: parent.verticalCenter
                icon: "subtitles"
                iconSize: 30
                tip: Tr.tr("tracks")
                action: () => block.tracksClicked()
            }
            OverlayButton {
                objectName: "playerInfoBottom"
                visible: block.overlay.live
                anchors.verticalCenter: parent.verticalCenter
                icon: "info"
                iconSize: 30
                tip: Tr.tr("streamInfo")
                checkable: true
                selected: block.info.visible
                action: () => block.info.toggle()
            }
        }
    }
}
