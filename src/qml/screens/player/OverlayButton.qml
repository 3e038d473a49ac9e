import QtQuick
import QtQuick.Controls
import Ombrix

// A round button of the player overlay: a white icon on nothing, growing when focused, with
// its tooltip as its spoken name.
FocusTile {
    id: button

    property string icon
    property real iconSize: 34
    // Translated; also what a screen reader says.
    property string tip
    // Translated, for a button without a tooltip.
    property string spokenName

    radius: 40
    focusScale: 1.15
    padding: 8
    color: "transparent"
    flat: true
    Accessible.name: tip !== "" ? tip : spokenName
    ToolTip.visible: tip !== "" && hovered
    ToolTip.text: tip
    ToolTip.delay: 600

    MaterialIcon {
        name: button.icon
        size: button.iconSize
        color: "white"
    }
}
