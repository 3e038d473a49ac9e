import QtQuick
import Qt5Compat.GraphicalEffects
import Ombrix

// A raised card of the settings screen: its icon and title, then its content on the start side.
Item {
    id: card

    property string icon
    property string titleKey
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.tr(titleKey)

    RectangularGlow {
        y: 3
        width: card.width
        height: card.height
        glowRadius: 8
        cornerRadius: 18 + glowRadius
        color: Theme.shadow
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Theme.card
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 14

        Row {
            anchors.left: parent.left
            spacing: 10
            MaterialIcon {
                name: card.icon
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: Tr.tr(card.titleKey)
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Column {
            id: body
            width: parent.width
            spacing: 16
        }
    }
}
