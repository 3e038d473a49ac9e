import QtQuick
import Ombrix

// A recently watched channel: its logo on a card and its name under it.
Column {
    id: card

    property string name
    property string logo
    property var action: null
    property var menuAction: null

    spacing: 6

    FocusTile {
        id: tile
        width: card.width
        height: card.height - caption.height - card.spacing
        radius: 18
        focusScale: 1.04
        padding: 14
        action: card.action
        menuAction: card.menuAction
        Accessible.name: card.name

        NetImage {
            anchors.fill: parent
            url: card.logo
            fit: "contain"
            placeholder: "live_tv"
        }
    }

    Text {
        id: caption
        textFormat: Text.PlainText
        width: card.width
        text: card.name
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        color: Theme.fg
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
    }
}
