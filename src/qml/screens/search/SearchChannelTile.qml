import QtQuick
import Ombrix

// A found channel: its logo on a card and its name under the logo, inside the card.
FocusTile {
    id: tile

    property string name
    property string logo

    radius: 16
    focusScale: 1.04
    padding: 12
    Accessible.name: name

    Item {
        anchors.fill: parent

        NetImage {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: caption.top
            anchors.bottomMargin: 4
            url: tile.logo
            fit: "contain"
            placeholder: "live_tv"
        }

        Text {
            id: caption
            textFormat: Text.PlainText
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: tile.name
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            color: tile.foreground
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
    }
}
