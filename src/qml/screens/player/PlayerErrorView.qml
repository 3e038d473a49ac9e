import QtQuick
import QtQuick.Layouts
import Ombrix

// Shown once the reconnections are used up: why the item does not play, "Retry", and the
// provider's chat when the reason is one the viewer can take to them. The controller decides
// the text and whether the chat is offered.
Item {
    id: view

    required property themeData colours
    required property PlayerController controller

    signal retry()

    function takeFocus() { retryButton.forceActiveFocus(); }

    Rectangle {
        id: box
        objectName: "playerErrorBox"
        anchors.centerIn: parent
        width: Math.min(content.implicitWidth, view.width - 32) + 40
        height: content.implicitHeight + 40
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.87)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: message.text

        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: Math.min(implicitWidth, view.width - 32)
            spacing: 16

            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "error_outline"
                size: 40
                color: view.colours.error
            }
            Text {
                id: message
                objectName: "playerErrorText"
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 460
                Layout.preferredWidth: Math.min(implicitWidth, 460)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: view.controller.errorText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
            Row {
                id: buttons
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                // Between the two buttons; any other key is the player's.
                Keys.onPressed: event => {
                    if (FocusNavigator.isArrow(event.key)
                            && FocusNavigator.move(buttons, event.key, Tr.lang === "ar"))
                        event.accepted = true;
                }

                FocusTile {
                    id: retryButton
                    objectName: "playerRetry"
                    // The player is dark whatever the program's appearance.
                    color: view.colours.primary
                    // As tall as the chat button beside it, in either script.
                    implicitHeight: chat.implicitHeight
                    radius: 25
                    horizontalPadding: 28
                    action: () => view.retry()
                    Accessible.name: Tr.tr("retry")

                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.tr("retry")
                        color: view.colours.onPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.bold: true
                    }
                }
                WhatsAppButton {
                    id: chat
                    objectName: "playerSupportChat"
                    number: view.controller.errorSupport
                }
            }
        }
    }
}
