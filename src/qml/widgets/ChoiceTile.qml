import QtQuick
import Ombrix

// A pill for one of several choices, such as a season.
FocusTile {
    id: choice

    property string label

    radius: 20
    focusScale: 1.04
    horizontalPadding: 18
    verticalPadding: 10
    checkable: true
    Accessible.name: label

    Text {
        textFormat: Text.PlainText
        text: choice.label
        color: choice.foreground
        font.pixelSize: 14
        font.bold: choice.selected
    }
}
