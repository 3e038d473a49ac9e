import QtQuick
import Ombrix

// The panel's message for the sign-in screen: a tinted box with an optional title and text.
Rectangle {
    id: box

    property string title
    property string text

    readonly property color primary: Theme.current.primary

    implicitHeight: content.implicitHeight + 24
    radius: 10
    color: Qt.rgba(primary.r, primary.g, primary.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(primary.r, primary.g, primary.b, 0.5)

    Column {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: parent.width - 24
        spacing: 4

        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: box.title !== ""
            text: box.title
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            horizontalAlignment: Text.AlignLeft
            color: box.primary
            font.bold: true
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: box.text !== ""
            text: box.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            horizontalAlignment: Text.AlignLeft
            color: Theme.fg
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
