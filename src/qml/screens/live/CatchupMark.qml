import QtQuick
import Ombrix

// The small mark of a programme the channel's archive plays again.
Row {
    id: mark

    // Reads at 4.5 : 1 on cards and pages in every palette.
    property color color: Theme.current.accentText
    property bool labelled: false

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: Tr.tr("catchupMark")

    MaterialIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: "history"
        size: 18
        color: mark.color
    }
    Text {
        visible: mark.labelled
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: Tr.tr("catchupMark")
        color: mark.color
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
    }
}
