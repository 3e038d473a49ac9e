import QtQuick
import Ombrix

// The support chat: opens the provider's chat for the support number in the system browser.
// Not shown when there is no number (or no chat service).
FocusTile {
    id: button
    objectName: "whatsAppButton"

    property string number

    visible: SupportChat.offered(number)
    implicitWidth: row.implicitWidth + 40
    implicitHeight: 50
    radius: 25
    focusScale: 1.04
    // The chat service's green, darkened so that white text on it stays readable (4.5:1).
    gradient: Gradient {
        GradientStop { position: 0; color: "#147438" }
        GradientStop { position: 1; color: "#0d4a24" }
    }
    action: () => SupportChat.open(button.number)
    Accessible.name: Tr.tr("contactWhatsApp")

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        MaterialIcon {
            name: "chat"
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            text: Tr.tr("contactWhatsApp")
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
