import QtQuick
import Ombrix

// A big gradient card into a section of the home screen.
FocusTile {
    id: card

    property string title
    property string subtitle
    property string icon
    // The gradient's two colours, from the top start corner to the bottom end corner.
    property var colors: ["#444", "#222"]
    property bool phone: false

    height: phone ? 104 : 150
    radius: 22
    focusScale: 1.04
    Accessible.name: title + ", " + subtitle

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: card.LayoutMirroring.enabled ? card.colors[1] : card.colors[0] }
        GradientStop { position: 1; color: card.LayoutMirroring.enabled ? card.colors[0] : card.colors[1] }
    }

    Item {
        anchors.fill: parent

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: card.phone ? 14 : 20
            spacing: 4

            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: card.title
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: card.phone ? 19 : 26
                font.weight: Font.Black
            }
            Text {
                objectName: card.objectName + "Subtitle"
                textFormat: Text.PlainText
                width: parent.width
                text: card.subtitle
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.85)
                font.family: Theme.fontFamily
                font.pixelSize: card.phone ? 12 : 15
            }
        }

        MaterialIcon {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: card.phone ? 12 : 18
            anchors.bottomMargin: card.phone ? 10 : 14
            name: card.icon
            size: card.phone ? 38 : 54
            color: Qt.rgba(1, 1, 1, 0.9)
        }
    }
}
