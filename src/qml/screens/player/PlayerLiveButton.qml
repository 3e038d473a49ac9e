import QtQuick
import Ombrix

// From a programme of the archive back to its channel live: a labelled pill in the overlay.
FocusTile {
    id: button

    implicitWidth: label.implicitWidth + 40
    implicitHeight: 44
    radius: 22
    focusScale: 1.1
    // Dark enough red for white text at 4.5:1.
    color: "#C62828"
    Accessible.name: Tr.tr("goLive")

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: Tr.tr("goLive")
            color: "white"
            font.pixelSize: 15
            font.bold: true
        }
    }
}
