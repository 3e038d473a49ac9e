import QtQuick
import QtQuick.Layouts
import Ombrix

// The start of a guide row: the channel's logo, number and name; the focused row's stands out.
Rectangle {
    id: channel

    property string name
    property var number
    property string logo
    property bool focusedRow: false
    property bool phone: false

    radius: 10
    color: focusedRow ? Theme.chip : "transparent"
    border.width: focusedRow ? 2 : 0
    border.color: Theme.accent

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        NetImage {
            Layout.preferredWidth: channel.height - 20
            Layout.preferredHeight: channel.height - 20
            url: channel.logo
            fit: "contain"
            placeholder: "live_tv"
        }
        Text {
            Layout.minimumWidth: 28
            textFormat: Text.PlainText
            text: String(channel.number)
            horizontalAlignment: Text.AlignHCenter
            color: channel.focusedRow ? Theme.fg : Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: channel.name
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: channel.phone ? 14 : 17
            font.weight: channel.focusedRow ? Font.Bold : Font.Normal
        }
    }
}
