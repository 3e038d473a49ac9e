import QtQuick
import Ombrix

// One result of the speed test: its icon, label and value with the unit, or a dash.
Rectangle {
    id: tile

    property string labelKey
    property string icon
    // Already formatted: one decimal, or "—".
    property string value
    property string unit

    width: 190
    height: column.implicitHeight + 28
    radius: 16
    // The dim glass of the dark look; on the light look the card, so the texts stay readable.
    color: Theme.dark ? Qt.rgba(0, 0, 0, 0.35) : Theme.card
    border.width: 1
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
    Accessible.role: Accessible.StaticText
    Accessible.name: Tr.tr(labelKey) + ": " + valueText.text

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 6
        GradientIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: tile.icon
            size: 30
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.tr(tile.labelKey)
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Text {
            id: valueText
            objectName: "statValue"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            // Numbers and units read left to right.
            text: tile.value === "—" ? tile.value : "\u200E" + tile.value + " " + tile.unit
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.bold: true
        }
    }
}
