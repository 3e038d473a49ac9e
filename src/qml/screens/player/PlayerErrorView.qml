import QtQuick
import QtQuick.Layouts
import Ombrix

// Shown once the reconnections are used up: the message and "Retry" over the black screen.
Rectangle {
    id: view

    required property themeData colours

    signal retry()

    function takeFocus() { retryButton.forceActiveFocus(); }

    color: Qt.rgba(0, 0, 0, 0.85)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: Tr.tr("playError")

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 560)
        spacing: 24

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "error_outline"
            size: 56
            color: view.colours.error
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.tr("playError")
            color: "white"
            font.pixelSize: 24
            font.bold: true
        }
        FocusTile {
            id: retryButton
            objectName: "playerRetry"
            Layout.alignment: Qt.AlignHCenter
            // The player is dark whatever the program's appearance.
            color: view.colours.chip
            radius: 24
            horizontalPadding: 32
            verticalPadding: 12
            action: () => view.retry()
            Accessible.name: Tr.tr("retry")

            Text {
                text: Tr.tr("retry")
                color: view.colours.fg
                font.pixelSize: 20
                font.bold: true
            }
        }
    }
}
