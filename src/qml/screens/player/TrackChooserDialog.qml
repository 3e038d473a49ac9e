import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrix

// "Audio & subtitles": one option per audio track (when there is a choice), subtitles off or
// one of theirs, and the subtitle size. A track choice closes it; the size keeps it open.
Popup {
    id: dialog

    required property TrackChooser tracks
    required property themeData colours
    // Empty until the player has made its parts.
    readonly property var _audio: tracks ? tracks.audio : []
    readonly property var _subtitles: tracks ? tracks.subtitles : []
    readonly property bool _subtitlesOff: !!tracks && tracks.subtitlesOff

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // With nothing focused yet the first option takes the focus.
    onOpened: Qt.callLater(() => FocusNavigator.move(body, Qt.Key_Down, false))

    background: Rectangle {
        radius: 22
        color: dialog.colours.card
        border.color: dialog.colours.line
    }

    contentItem: ColumnLayout {
        id: body
        objectName: "trackChooser"
        spacing: 12
        LayoutMirroring.enabled: Tr.lang === "ar"
        LayoutMirroring.childrenInherit: true
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.tr("tracks")
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(body, event.key, body.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Text {
            textFormat: Text.PlainText
            text: Tr.tr("tracks")
            color: dialog.colours.fg
            font.pixelSize: 20
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // A plain Flickable: the focus navigation scrolls it to the focused option.
        Flickable {
            Layout.preferredWidth: 420
            Layout.preferredHeight: Math.min(list.implicitHeight,
                                             dialog.parent ? dialog.parent.height * 0.6 : 480)
            contentHeight: list.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: list
                width: 420
                spacing: 4

                TrackHeading { text: Tr.tr("audio"); colours: dialog.colours }
                TrackNote {
                    visible: dialog._audio.length < 2
                    text: Tr.tr("noOtherAudio")
                    colours: dialog.colours
                }
                Repeater {
                    model: dialog._audio.length < 2 ? [] : dialog._audio

                    TrackOption {
                        required property var modelData
                        required property int index
                        objectName: "audioTrack_" + index
                        colours: dialog.colours
                        label: modelData.label
                        selected: modelData.selected
                        action: () => { dialog.tracks.chooseAudio(index); dialog.close(); }
                    }
                }

                TrackDivider { colours: dialog.colours }
                TrackHeading { text: Tr.tr("subtitles"); colours: dialog.colours }
                TrackNote {
                    visible: dialog._subtitles.length === 0
                    text: Tr.tr("noSubtitles")
                    colours: dialog.colours
                }
                TrackOption {
                    objectName: "subtitlesOff"
                    visible: dialog._subtitles.length > 0
                    colours: dialog.colours
                    label: Tr.tr("off")
                    selected: dialog._subtitlesOff
                    action: () => { dialog.tracks.chooseSubtitle(-1); dialog.close(); }
                }
                Repeater {
                    model: dialog._subtitles

                    TrackOption {
                        required property var modelData
                        required property int index
                        objectName: "subtitleTrack_" + index
                        colours: dialog.colours
                        label: modelData.label
                        selected: modelData.selected
                        action: () => { dialog.tracks.chooseSubtitle(index); dialog.close(); }
                    }
                }
                TrackDivider {
                    visible: dialog._subtitles.length > 0
                    colours: dialog.colours
                }
                TrackHeading {
                    visible: dialog._subtitles.length > 0
                    text: Tr.tr("subtitleSize")
                    colours: dialog.colours
                }
                SubtitleSizePicker {
                    visible: dialog._subtitles.length > 0
                    Layout.fillWidth: true
                }
            }
        }

        FocusTile {
            objectName: "tracksClose"
            Layout.alignment: Qt.AlignRight
            radius: 20
            horizontalPadding: 22
            verticalPadding: 10
            color: dialog.colours.chip
            action: () => dialog.close()
            Accessible.name: Tr.tr("close")

            Text {
                textFormat: Text.PlainText
                text: Tr.tr("close")
                color: dialog.colours.fg
                font.pixelSize: 15
                font.bold: true
            }
        }
    }
}
