import QtQuick
import QtQuick.Layouts
import Ombrix

// One recording in the downloads section: a wide tile with a red dot while it writes, a clock
// while it waits for its time, the channel and programme, the date and length and its state;
// it plays the finished file, or stops a running one. The small tile deletes it, or calls off a
// scheduled one.
RowLayout {
    id: row

    required property int index
    required property string recordingId
    required property string title
    required property string detail
    required property string statusLine
    required property bool recording
    required property bool scheduled
    required property bool playable
    required property bool failed

    signal playAsked(int row)
    signal stopAsked(string recordingId)
    signal deleteAsked(string recordingId, string title)
    signal cancelAsked(string recordingId)
    // A tile of the row took the focus: the list shows it.
    signal shown(Item tile)

    function focusMain() {
        main.forceActiveFocus();
    }

    objectName: "recordingRow_" + recordingId
    spacing: 10

    FocusTile {
        id: main
        objectName: "recordingMain"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(64, texts.implicitHeight) + 2 * padding
        radius: 10
        focusScale: 1.01
        padding: 10
        Accessible.name: row.title + ", " + row.detail + ", " + row.statusLine
        action: row.recording ? () => row.stopAsked(row.recordingId)
                              : row.playable ? () => row.playAsked(row.index) : null
        onFocusChange: has => {
            if (has)
                row.shown(main);
        }

        RowLayout {
            anchors.fill: parent
            spacing: 14

            Item {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40

                Rectangle {
                    objectName: "recordingRowDot"
                    visible: row.recording
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    radius: 8
                    color: "#E53935"
                }
                MaterialIcon {
                    visible: !row.recording
                    anchors.centerIn: parent
                    objectName: row.scheduled ? "recordingClock" : "recordingIcon"
                    name: row.scheduled ? "schedule" : "videocam"
                    size: 30
                    color: main.foreground
                }
            }
            ColumnLayout {
                id: texts
                Layout.fillWidth: true
                spacing: 4

                Text {
                    objectName: "recordingTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.title
                    color: main.foreground
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "recordingDetail"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.detail
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "recordingStatus"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.statusLine
                    color: row.failed ? Theme.error : Theme.current.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
            }
            MaterialIcon {
                visible: row.recording || row.playable
                name: row.recording ? "stop" : "play_arrow"
                size: 28
                color: main.foreground
            }
        }
    }

    FocusTile {
        id: deleteTile
        objectName: "recordingDelete"
        radius: 10
        focusScale: 1.08
        padding: 14
        Accessible.name: (row.scheduled ? Tr.tr("cancelRecording") : Tr.tr("delete")) + " " + row.title
        action: () => row.scheduled ? row.cancelAsked(row.recordingId)
                                    : row.deleteAsked(row.recordingId, row.title)

        MaterialIcon {
            name: row.scheduled ? "close" : "delete"
            size: 24
            color: deleteTile.foreground
        }
    }
}
