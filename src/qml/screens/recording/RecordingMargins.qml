import QtQuick
import Ombrix

// The settings' two rows of minutes added around a scheduled programme: before its start and
// after its end. Placed with one line in the settings: RecordingMargins { width: … }
Column {
    id: margins

    spacing: 14

    RecordingMarginsController {
        id: chosen
        recordings: Recordings
    }

    Repeater {
        model: [
            { key: "recordingMarginBefore", name: "before", choices: chosen.beforeChoices },
            { key: "recordingMarginAfter", name: "after", choices: chosen.afterChoices },
        ]

        Column {
            id: group
            required property var modelData

            width: margins.width
            spacing: 8
            Accessible.role: Accessible.Grouping
            Accessible.name: Tr.tr(modelData.key)

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: Tr.tr(group.modelData.key)
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: group.modelData.choices

                    FocusTile {
                        id: choice
                        required property int modelData

                        objectName: "margin_" + group.modelData.name + "_" + modelData
                        color: Theme.chip
                        flat: true
                        focusScale: 1.04
                        radius: 18
                        horizontalPadding: 16
                        verticalPadding: 9
                        checkable: true
                        selected: chosen[group.modelData.name] === modelData
                        action: () => chosen[group.modelData.name] = choice.modelData
                        Accessible.name: minutes.text + " " + Tr.tr(group.modelData.key)

                        Text {
                            id: minutes
                            textFormat: Text.PlainText
                            text: String(choice.modelData)
                            color: choice.foreground
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                        }
                    }
                }
            }
        }
    }
}
