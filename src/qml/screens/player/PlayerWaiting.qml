import QtQuick
import Ombrix

// While the engine waits for data (never for a pause or the end): a spinner; while a
// reconnection is pending: the spinner with "Reconnecting..." on a half-transparent black
// background.
Rectangle {
    id: indicator

    property bool waiting: false
    property bool reconnecting: false
    required property themeData colours

    visible: indicator.waiting || indicator.reconnecting
    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: reconnecting ? Qt.rgba(0, 0, 0, 0.5) : "transparent"
    Accessible.role: Accessible.Indicator
    Accessible.name: reconnecting ? Tr.tr("reconnecting") : Tr.tr("infoLoading")

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 12

        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            strokeWidth: 4
            color: indicator.colours.fg
            running: indicator.visible
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: indicator.reconnecting
            text: Tr.tr("reconnecting")
            color: "white"
            font.pixelSize: 20
        }
    }
}
