import QtQuick
import Ombrix

// A choice of the gallery's controls: a flat chip tile with a bold text.
FocusTile {
    id: chip

    property string text

    color: Theme.chip
    flat: true
    radius: 12
    focusScale: 1.04
    horizontalPadding: 14
    verticalPadding: 8

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: chip.text
        color: chip.foreground
        font.pixelSize: 14
        font.bold: true
    }
}
