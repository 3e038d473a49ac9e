import QtQuick
import Ombrix

// An answer of the exit confirmation: outlined, filled with the primary colour and a thick
// border when focused, so the remote's choice is plain to see.
FocusTile {
    id: button

    property string label
    readonly property real implicitLabelWidth: text.implicitWidth

    implicitWidth: Math.max(110, implicitLabelWidth + 36)
    implicitHeight: 48
    radius: 12
    flat: true
    focusScale: 1.04
    color: activeFocus ? Theme.current.primary : "transparent"
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: "transparent"
        border.width: button.activeFocus ? 3 : 1
        border.color: button.activeFocus ? Theme.accent : Theme.line
    }

    Text {
        id: text
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: button.label
        color: button.activeFocus ? Theme.current.onPrimary : Theme.fg
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.bold: true
    }
}
