import QtQuick
import QtQuick.Layouts
import Ombrix

// One programme of a channel's day: its times, its title, the "now" badge on the one on air,
// past ones dimmed unless the archive plays them.
FocusTile {
    id: row

    required property int index
    required property string title
    required property var start
    required property var stop
    required property string startText
    required property string stopText
    required property bool current
    required property bool past
    required property bool catchup

    implicitHeight: 64
    radius: 14
    // A row as wide as the list grows only a little: its ends stay inside the view.
    focusScale: 1.01
    selected: current
    nestsTiles: true
    Accessible.name: "\u200E" + startText + " - " + stopText + ", " + title +
                     (current ? ", " + Tr.tr("epgNow") : "") +
                     (catchup ? ", " + Tr.tr("catchupMark") : "")

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14
        opacity: row.past && !row.catchup ? 0.6 : 1

        Text {
            textFormat: Text.PlainText
            Layout.preferredWidth: 112
            text: "\u200E" + row.startText + " - " + row.stopText
            horizontalAlignment: Text.AlignLeft
            color: row.current ? row.foreground : Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: row.current
        }
        Rectangle {
            visible: row.current
            implicitWidth: nowLabel.implicitWidth + 16
            implicitHeight: nowLabel.implicitHeight + 4
            radius: 8
            color: Theme.accent

            Text {
                id: nowLabel
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: Tr.tr("epgNow")
                color: "#1D1B16"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Black
            }
        }
        Text {
            objectName: "programmeTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: row.title
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            color: row.current ? row.foreground : Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: row.current
        }
        ProgrammeRowButtons {
            programme: row
        }
    }
}
