import QtQuick
import QtQuick.Controls
import Ombrix.Services

// First route until the sign-in and home screens exist: shows what start-up put in force.
Page {
    id: page
    objectName: "startInfoPage"
    property bool dark: false

    background: Rectangle {
        color: page.dark ? "#101114" : "#f6f4ef"
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label {
            objectName: "languageLabel"
            text: Settings.language === "ar" ? "أومبريكس" : "Ombrix"
            font.pixelSize: 48
            color: page.dark ? "white" : "#1b1b1f"
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Label {
            objectName: "stateLabel"
            text: Settings.language + " · " + (Qt.application.layoutDirection === Qt.RightToLeft ? "rtl" : "ltr")
                  + " · " + Settings.paletteId + " · " + (page.dark ? "dark" : "light")
            color: page.dark ? "#c8c8d0" : "#55555f"
            font.pixelSize: 20
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
