import QtQuick
import Ombrix

// A button of a detail page: an icon and a label, filled for the main action, else outlined.
FocusTile {
    id: button

    property string icon
    property string label

    radius: 16
    outlined: !filled
    horizontalPadding: 28
    verticalPadding: 18
    focusScale: 1.05
    Accessible.name: label

    Row {
        spacing: 8

        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: 22
            color: button.foreground
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: button.foreground
            font.pixelSize: 16
            font.bold: true
        }
    }
}
