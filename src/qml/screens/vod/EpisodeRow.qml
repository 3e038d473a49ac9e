import QtQuick
import QtQuick.Layouts
import Ombrix

// One episode of the shown season: its picture with the watched bar, number and title, duration
// and plot; activating it plays the season from this episode.
FocusTile {
    id: row

    property int number: 0
    property string title
    property string duration
    property string plot
    property string image
    // The watched fraction; a number shows the bar.
    property var progress: undefined
    readonly property string heading: Tr.tr("episode") + " " + number + (title !== "" ? "  ·  " + title : "")

    radius: 10
    focusScale: 1.01
    padding: 8
    Accessible.name: heading

    RowLayout {
        width: row.width - 2 * row.padding
        spacing: 14

        Item {
            Layout.preferredWidth: 150
            Layout.preferredHeight: 84

            NetImage {
                anchors.fill: parent
                url: row.image
                fit: "cover"
                placeholder: "play_circle_filled"
            }
            ProgressBar {
                objectName: "episodeProgress"
                visible: typeof row.progress === "number"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                value: visible ? row.progress : 0
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.heading
                color: row.foreground
                font.pixelSize: 15
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                textFormat: Text.PlainText
                visible: row.duration !== ""
                text: row.duration
                color: Theme.current.accentText
                font.pixelSize: 13
            }
            Text {
                textFormat: Text.PlainText
                visible: row.plot !== ""
                Layout.fillWidth: true
                text: row.plot
                color: Theme.muted
                font.pixelSize: 13
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        MaterialIcon {
            name: "play_arrow"
            size: 26
            color: row.foreground
        }
    }
}
