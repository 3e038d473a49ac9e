import QtQuick
import Ombrix

// The four subtitle sizes as tiles; choosing one changes the setting at once, so the subtitles
// behind the open chooser follow.
Row {
    id: sizes

    required property themeData colours
    readonly property var scales: [0.75, 1.0, 1.3, 1.6]

    spacing: 8

    Repeater {
        model: sizes.scales

        FocusTile {
            id: tile
            required property real modelData
            required property int index

            objectName: "subtitleSize_" + index
            focusScale: 1.04
            horizontalPadding: 14
            verticalPadding: 8
            checkable: true
            selected: Settings.subtitleScale === modelData
            action: () => { Settings.subtitleScale = tile.modelData; }
            Accessible.name: Tr.tr("size_" + index)

            Column {
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "A"
                    color: tile.foreground
                    font.pixelSize: 16 * tile.modelData
                    lineHeight: 1.2
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.tr("size_" + tile.index)
                    color: tile.foreground
                    font.pixelSize: 12
                }
            }
        }
    }
}
