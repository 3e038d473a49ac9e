import QtQuick
import Ombrix

// The provider's notice: a megaphone and the message, for reading only.
Item {
    id: notice

    property string title
    property string text

    implicitHeight: visible ? box.height + 16 : 0

    Rectangle {
        id: box
        y: 16
        width: parent.width
        height: row.implicitHeight + 24
        radius: 18
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)
        Accessible.role: Accessible.StaticText
        Accessible.name: [notice.title, notice.text].filter(t => t.length > 0).join(". ")

        Row {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            spacing: 14

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "campaign"
                size: 30
                color: Theme.accent
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 44
                spacing: 2

                Text {
                    objectName: "noticeTitle"
                    textFormat: Text.PlainText
                    visible: notice.title.length > 0
                    width: parent.width
                    text: notice.title
                    // The start edge of the page, whichever script the message is in.
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Black
                }
                Text {
                    objectName: "noticeText"
                    textFormat: Text.PlainText
                    visible: notice.text.length > 0
                    width: parent.width
                    text: notice.text
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
        }
    }
}
