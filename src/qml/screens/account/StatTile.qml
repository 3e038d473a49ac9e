import QtQuick
import Ombrix

// One figure of the subscription: an icon, its label and its value.
Rectangle {
    id: stat

    property string icon
    property string labelKey
    property string value
    // The value's colour; undefined gives the theme's text colour.
    property var valueColor: undefined

    width: 250
    height: 84
    Accessible.role: Accessible.StaticText
    Accessible.name: Tr.tr(labelKey) + ": " + value
    radius: 14
    border.width: 1
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.4)
    gradient: Gradient {
        // Both ends are checked against the tile's texts, so the tile is opaque.
        GradientStop { position: 0; color: Theme.current.statTop }
        GradientStop { position: 1; color: Theme.current.statBottom }
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        GradientIcon {
            id: glyph
            icon: stat.icon
            size: 36
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            width: row.width - glyph.width - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "label"
                textFormat: Text.PlainText
                width: parent.width
                // Label and value line up at the start edge in either direction.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: Tr.tr(stat.labelKey)
                color: Theme.current.statLabel
                font.pixelSize: 13
            }
            Text {
                objectName: "value"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: stat.value
                color: stat.valueColor !== undefined ? stat.valueColor : Theme.current.statValue
                font.pixelSize: 20
                font.bold: true
            }
        }
    }
}
