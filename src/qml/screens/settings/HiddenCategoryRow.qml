import QtQuick
import QtQuick.Layouts
import Ombrix

// One category of the hidden-categories list: an eye and "Visible", or a crossed-out eye, the
// name struck through and "Hidden". Activating it flips the mark.
FocusTile {
    id: row

    required property string categoryId
    required property string name
    required property bool hidden
    required property int index
    // A category the server left unnamed.
    readonly property string label: name.trim() !== "" ? name : Tr.tr("otherCategory")

    objectName: "categoryRow_" + categoryId
    height: 52
    focusScale: 1.01
    horizontalPadding: 16
    checkable: true
    selected: false
    Accessible.name: label + ", " + Tr.tr(hidden ? "hidden" : "visible")
    // Read as checked while the category is shown.
    Accessible.checked: !hidden

    RowLayout {
        anchors.fill: parent
        spacing: 12
        MaterialIcon {
            name: row.hidden ? "visibility_off" : "visibility"
            color: row.hidden ? Theme.muted : Theme.accent
        }
        Text {
            objectName: "categoryName"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.label
            elide: Text.ElideRight
            color: row.hidden ? Theme.muted : Theme.fg
            font.strikeout: row.hidden
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        Text {
            objectName: "categoryState"
            textFormat: Text.PlainText
            text: Tr.tr(row.hidden ? "hidden" : "visible")
            color: row.hidden ? Theme.muted : Theme.current.accentText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
        }
    }
}
