import QtQuick
import Qt5Compat.GraphicalEffects
import Ombrix

// The product logo: the emblem in the current palette over the word OMBRIX in an accent
// gradient.
Item {
    id: logo

    implicitWidth: Math.max(crown.width, word.implicitWidth)
    implicitHeight: 150

    Column {
        anchors.centerIn: parent
        spacing: 6

        Crown {
            id: crown
            height: 99
            width: height * 4 / 3
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Item {
            width: word.implicitWidth
            height: word.implicitHeight
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                id: word
                textFormat: Text.PlainText
                text: "OMBRIX"
                color: "white"
                font.pixelSize: 30
                font.weight: Font.Black
                font.letterSpacing: 3
                lineHeight: 1.0
                visible: false
            }

            LinearGradient {
                anchors.fill: word
                source: word
                start: Qt.point(0, 0)
                end: Qt.point(0, word.height)
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Theme.accentLight }
                    GradientStop { position: 0.5; color: Theme.accent }
                    GradientStop { position: 1.0; color: Qt.rgba(Theme.accent.r * 0.65, Theme.accent.g * 0.65, Theme.accent.b * 0.65, 1) }
                }
            }
        }
    }
}
