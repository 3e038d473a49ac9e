import QtQuick
import QtQuick.Layouts
import Ombrix

// One download: a wide tile with the poster, the title, the status line, the progress and the
// action icon (play, retry or pause), and a small tile that deletes it.
RowLayout {
    id: row

    required property int index
    required property string taskId
    required property string title
    required property string subtitle
    required property string image
    required property string statusLine
    required property bool failed
    required property bool complete
    required property real progress
    required property string actionIcon
    property bool autofocus: false

    signal playAsked(int row)
    signal toggleAsked(int row)
    signal deleteAsked(string taskId, string title)

    function focusMain() {
        main.forceActiveFocus();
    }

    objectName: "downloadRow_" + taskId
    spacing: 10

    FocusTile {
        id: main
        objectName: "downloadMain"
        Layout.fillWidth: true
        // The poster's height, or more when a subtitle makes the texts taller.
        Layout.preferredHeight: Math.max(92, texts.implicitHeight) + 2 * padding
        radius: 10
        focusScale: 1.01
        padding: 8
        autofocus: row.autofocus
        Accessible.name: row.title + (row.subtitle !== "" ? " - " + row.subtitle : "") + ", " + row.statusLine
        action: () => row.complete ? row.playAsked(row.index) : row.toggleAsked(row.index)
        onFocusChange: has => {
            if (has)
                row.ListView.view.positionViewAtIndex(row.index, ListView.Contain);
        }

        RowLayout {
            anchors.fill: parent
            spacing: 14

            NetImage {
                Layout.preferredWidth: 64
                Layout.preferredHeight: 92
                url: row.image
                fit: "cover"
                placeholder: "movie"
            }
            ColumnLayout {
                id: texts
                Layout.fillWidth: true
                spacing: 4

                Text {
                    objectName: "downloadTitle"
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
                    textFormat: Text.PlainText
                    visible: row.subtitle !== ""
                    Layout.fillWidth: true
                    text: row.subtitle
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "downloadStatus"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.statusLine
                    color: row.failed ? Theme.error : Theme.current.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                ProgressBar {
                    objectName: "downloadProgress"
                    visible: !row.complete
                    Layout.fillWidth: true
                    value: row.progress
                }
            }
            MaterialIcon {
                objectName: "downloadActionIcon"
                name: row.actionIcon
                size: 28
                color: main.foreground
            }
        }
    }

    FocusTile {
        id: deleteTile
        objectName: "downloadDelete"
        radius: 10
        focusScale: 1.08
        padding: 14
        Accessible.name: Tr.tr("delete") + " " + row.title
        action: () => row.deleteAsked(row.taskId, row.title)

        MaterialIcon {
            name: "delete"
            size: 24
            color: deleteTile.foreground
        }
    }
}
