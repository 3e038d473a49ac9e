import QtQuick
import Ombrix
import Ombrix.Services

// First route until the sign-in and home screens exist: shows what start-up put in force.
BgScaffold {
    id: page
    objectName: "startInfoPage"

    property bool dark: false

    Column {
        anchors.centerIn: parent
        spacing: 12

        AppLogo {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "languageLabel"
            text: Tr.tr("welcome")
            font.pixelSize: 40
            font.bold: true
            color: Theme.fg
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "stateLabel"
            text: Settings.language + " · " + (Qt.application.layoutDirection === Qt.RightToLeft ? "rtl" : "ltr")
                  + " · " + Settings.paletteId + " · " + (page.dark ? "dark" : "light")
            color: Theme.muted
            font.pixelSize: 20
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
