import QtQuick
import Ombrix

// At the end of an episode with another after it: "Next episode in N s", with Play now (the
// keys start there) and Cancel, which ends the player. The session counts and decides.
Rectangle {
    id: card

    required property themeData colours
    // Steps left in the count; zero hides the card.
    property int count: 0

    signal playNow()
    signal cancel()

    function takeFocus() { playButton.forceActiveFocus(); }

    visible: count > 0
    implicitWidth: content.implicitWidth + 40
    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.8)
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    Column {
        id: content
        anchors.centerIn: parent
        spacing: 14

        Text {
            id: title
            objectName: "nextEpisodeText"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.tr("nextEpisodeIn").replace(/\{n\}/g, Tr.count("seconds", card.count))
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }
        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Keys.onPressed: event => {
                if (FocusNavigator.isArrow(event.key)
                        && FocusNavigator.move(buttons, event.key, buttons.LayoutMirroring.enabled))
                    event.accepted = true;
            }

            FocusTile {
                id: playButton
                objectName: "nextEpisodePlay"
                color: card.colours.primary
                radius: 22
                horizontalPadding: 24
                verticalPadding: 10
                action: () => card.playNow()
                Accessible.name: Tr.tr("playNow")

                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("playNow")
                    color: card.colours.onPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
            }
            FocusTile {
                objectName: "nextEpisodeCancel"
                color: "transparent"
                outlined: true
                radius: 22
                horizontalPadding: 24
                verticalPadding: 10
                action: () => card.cancel()
                Accessible.name: Tr.tr("cancel")

                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("cancel")
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                }
            }
        }
    }
}
