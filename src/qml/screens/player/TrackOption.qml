import QtQuick
import QtQuick.Layouts
import Ombrix

// One row of the track chooser: a radio mark, filled for the track in use, and the track's name.
FocusTile {
    id: option

    property string label
    required property themeData colours

    Layout.fillWidth: true
    radius: 10
    horizontalPadding: 12
    verticalPadding: 8
    color: "transparent"
    flat: true
    checkable: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: label

    // The chosen row is filled by the tile: its text and mark take the tile's contrasting colour.
    readonly property color _ink: selected ? foreground : colours.fg

    RowLayout {
        spacing: 12

        Rectangle {
            implicitWidth: 20
            implicitHeight: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: option.selected ? option._ink : option.colours.muted

            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: option._ink
                visible: option.selected
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: option.label
            color: option._ink
            font.pixelSize: 15
            elide: Text.ElideRight
        }
    }
}
