import QtQuick
import Ombrix

// A titled block of the developer gallery.
Column {
    id: section

    property string title
    default property alias content: body.data

    spacing: 10

    Text {
        textFormat: Text.PlainText
        text: section.title
        color: Theme.muted
        font.pixelSize: 13
        font.bold: true
        font.letterSpacing: 1
    }

    Column {
        id: body
        width: section.width
        spacing: 10
    }
}
