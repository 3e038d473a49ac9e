import QtQuick
import QtQuick.Controls
import Ombrix

// The theme group: one round swatch per palette; the current one carries a ring and a check mark.
Column {
    id: swatches
    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.tr("theme")

    Text {
        textFormat: Text.PlainText
        width: parent.width
        text: Tr.tr("theme")
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
    }
    Flow {
        width: parent.width
        spacing: 12

        Repeater {
            model: Theme.palettes

            FocusTile {
                id: swatch
                required property var modelData
                readonly property string name: modelData.name(Tr.lang)

                objectName: "swatch_" + modelData.id
                width: 40
                height: 40
                radius: 20
                color: modelData.accent
                flat: true
                focusScale: 1.15
                checkable: true
                swatch: true
                selected: Settings.paletteId === modelData.id
                action: () => Settings.setPalette(swatch.modelData.id)
                Accessible.name: name
                ToolTip.visible: hasFocus || hovered
                ToolTip.text: name

                MaterialIcon {
                    anchors.centerIn: parent
                    visible: swatch.selected
                    name: "check"
                    size: 22
                    color: swatch.foreground
                }
            }
        }
    }
}
