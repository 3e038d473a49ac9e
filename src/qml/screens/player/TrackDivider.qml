import QtQuick
import QtQuick.Layouts
import Ombrix

// The thin line between the chooser's sections.
Rectangle {
    required property themeData colours

    Layout.fillWidth: true
    Layout.topMargin: 6
    Layout.bottomMargin: 2
    implicitHeight: 1
    color: colours.line
}
