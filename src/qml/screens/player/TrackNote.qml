import QtQuick
import Ombrix

// A grey line of the track chooser saying there is nothing to choose.
Text {
    textFormat: Text.PlainText
    required property themeData colours

    color: colours.muted
    font.pixelSize: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
