import QtQuick
import Ombrix

// The near-black brand side of the sign-in screen: the panel's welcome picture under a dark
// gradient, the logo, the welcome texts and the device's MAC for the viewer to send to the
// provider.
Rectangle {
    id: panel

    required property LoginController controller

    color: "#1D1B16"
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        visible: panel.controller.welcomeImage !== "" && status === Image.Ready
        // Not before the size is known, which would decode it whole.
        source: width > 0 && height > 0 ? panel.controller.welcomeImage : ""
        fillMode: Image.PreserveAspectCrop
        // Decoded at the size shown; with the crop fill the decoder keeps enough to cover it.
        sourceSize.width: Math.max(1, Math.ceil(width * Screen.devicePixelRatio))
        sourceSize.height: Math.max(1, Math.ceil(height * Screen.devicePixelRatio))
        asynchronous: true
    }

    Rectangle {
        anchors.fill: parent
        visible: picture.visible
        gradient: Gradient {
            GradientStop { position: 0; color: "#991D1B16" }
            GradientStop { position: 1; color: "#E61D1B16" }
        }
    }

    Column {
        id: content
        width: Math.min(parent.width - 32, 420)
        anchors.centerIn: parent
        spacing: 12

        AppLogo {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 150
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: panel.controller.welcomeTitle !== ""
            text: panel.controller.welcomeTitle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: "white"
            font.pixelSize: 22
            font.weight: Font.Black
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: panel.controller.welcomeText !== "" ? panel.controller.welcomeText
                                                      : Tr.tr("loginWelcome")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: "#D8CFB9"
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Rectangle {
            objectName: "macBox"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Math.max(macText.implicitWidth, hint.implicitWidth) + 36)
            height: macColumn.implicitHeight + 28
            radius: 18
            color: Qt.rgba(0, 0, 0, 0.35)
            border.width: 1
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)

            Column {
                id: macColumn
                anchors.centerIn: parent
                width: parent.width - 28
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: "MAC Address"
                    color: "#D8CFB9"
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                }
                TextEdit {
                    id: macText
                    objectName: "macText"
                    textFormat: TextEdit.PlainText
                    width: parent.width
                    text: panel.controller.mac
                    readOnly: true
                    // Read with its caption, as one line: "MAC Address" and the identifier.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "MAC Address " + text
                    selectByMouse: true
                    cursorVisible: false
                    activeFocusOnPress: false
                    color: Theme.accent
                    selectionColor: Theme.accent
                    selectedTextColor: "#1D1B16"
                    font.pixelSize: 28
                    font.weight: Font.Black
                    font.letterSpacing: 1.5
                    horizontalAlignment: Text.AlignHCenter
                    LayoutMirroring.enabled: false
                }
                Text {
                    id: hint
                    textFormat: Text.PlainText
                    width: parent.width
                    text: Tr.tr("macHint")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: "#D8CFB9"
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
