import QtQuick
import QtQuick.Layouts
import Ombrix

// A bold heading of the track chooser.
Text {
    textFormat: Text.PlainText
    required property themeData colours

    Layout.topMargin: 6
    color: colours.fg
    font.pixelSize: 15
    font.bold: true
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
