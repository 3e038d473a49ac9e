import QtQuick
import Ombrix
import Ombrix.Services

// One figure of the subscription: an icon, its label and its value.
Rectangle {
    id: stat

    property string icon
    property string labelKey
    property string value
    // The value's colour; undefined gives the theme's text colour.
    property var valueColor: undefined

    width: 250
    height: 84
    Accessible.role: Accessible.StaticText
    Accessible.name: Tr.tr(labelKey) + ": " + value
    radius: 14
    border.width: 1
    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.4)
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.palette.deep }
        GradientStop {
            position: 1
            color: Qt.rgba(Theme.palette.accentDeep.r, Theme.palette.accentDeep.g,
                           Theme.palette.accentDeep.b, 0.6)
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        GradientIcon {
            icon: stat.icon
            size: 36
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                text: Tr.tr(stat.labelKey)
                color: Theme.muted
                font.pixelSize: 13
            }
            Text {
                objectName: "value"
                text: stat.value
                color: stat.valueColor !== undefined ? stat.valueColor : Theme.fg
                font.pixelSize: 20
                font.bold: true
            }
        }
    }
}
