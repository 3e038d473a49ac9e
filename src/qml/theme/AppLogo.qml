import QtQuick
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
                // Only measured: the picture below draws it.
                visible: false
            }

            // The word in the accent gradient, drawn as a picture at the text's size.
            Image {
                anchors.fill: word
                source: "image://ombrix/word/" + Theme.accentLight.toString().slice(1) + "/" +
                        Theme.accent.toString().slice(1)
                sourceSize.height: Math.max(1, Math.round(word.height * Screen.devicePixelRatio))
                fillMode: Image.Stretch
                smooth: true
            }
        }
    }
}
