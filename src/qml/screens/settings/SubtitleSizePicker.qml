import QtQuick
import Ombrix

// The four subtitle sizes, each a letter drawn at its size; the stored one is marked.
Flow {
    id: picker
    spacing: 10
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.tr("subtitleSize")

    Repeater {
        model: SettingsChoices.subtitleScales

        FocusTile {
            id: size
            required property var modelData
            required property int index

            objectName: "subtitleSize_" + index
            width: 78
            height: 74
            focusScale: 1.04
            checkable: true
            selected: Settings.subtitleScale === modelData.value
            action: () => Settings.setSubtitleScale(size.modelData.value)
            Accessible.name: Tr.tr(modelData.key)

            Column {
                anchors.centerIn: parent
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "A"
                    color: size.foreground
                    font.family: Theme.fontFamily
                    font.pixelSize: 16 * size.modelData.value
                    lineHeight: 1.2
                    font.bold: true
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.tr(size.modelData.key)
                    color: size.foreground
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
