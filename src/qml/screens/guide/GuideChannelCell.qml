import QtQuick
import Ombrix

// The start of a guide row: the channel's logo, number and name; the focused row's stands out.
// Anchored rather than laid out: a row is made for every one that scrolls into view.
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

    NetImage {
        id: logoImage
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: channel.height - 20
        height: channel.height - 20
        url: channel.logo
        fit: "contain"
        placeholder: "live_tv"
        // A logo that only flies past while a key is held is never fetched.
        loadDelay: 150
    }
    Text {
        id: numberText
        anchors.left: logoImage.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        textFormat: Text.PlainText
        text: String(channel.number)
        horizontalAlignment: Text.AlignHCenter
        color: channel.focusedRow ? Theme.fg : Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Text {
        anchors.left: numberText.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: channel.name
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
        color: Theme.fg
        font.family: Theme.fontFamily
        font.pixelSize: channel.phone ? 14 : 17
        font.weight: channel.focusedRow ? Font.Bold : Font.Normal
    }
}
