import QtQuick
import Ombrix

// One labelled set of choices: the one equal to the current setting is marked, and choosing
// one calls the group's setter at once.
Column {
    id: group

    // A group of SettingsChoices.
    property string groupId
    readonly property var _group: SettingsChoices.group(groupId)

    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.tr(_group.labelKey)

    Text {
        textFormat: Text.PlainText
        width: parent.width
        text: Tr.tr(group._group.labelKey)
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
    }
    Flow {
        width: parent.width
        spacing: 8

        Repeater {
            model: group._group.choices

            FocusTile {
                id: choice
                required property var modelData
                readonly property string label: modelData.text !== "" ? modelData.text
                                                                      : Tr.tr(modelData.key)

                objectName: "choice_" + group.groupId + "_" + (modelData.value || "none")
                color: Theme.chip
                flat: true
                focusScale: 1.04
                radius: 18
                horizontalPadding: 16
                verticalPadding: 9
                checkable: true
                selected: Settings[group._group.property] === modelData.value
                action: () => Settings[group._group.setter](choice.modelData.value)
                Accessible.name: label

                Text {
                    textFormat: Text.PlainText
                    text: choice.label
                    color: choice.foreground
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                }
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: group._group.hintKey !== ""
        width: parent.width
        text: visible ? Tr.tr(group._group.hintKey) : ""
        wrapMode: Text.Wrap
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
}
