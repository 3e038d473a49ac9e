import QtQuick
import QtQuick.Layouts
import Ombrix

// One category of the hidden-categories list: an eye and "Visible", or a crossed-out eye, the
// name struck through and "Hidden"; activating it flips the mark. Beside it, towards the end,
// the category's parental lock: adult categories are always locked, others by this toggle.
FocusScope {
    id: row

    required property string categoryId
    required property string name
    required property bool hidden
    required property bool locked
    required property bool lockFixed
    required property int index
    // A category the server left unnamed.
    readonly property string label: name.trim() !== "" ? name : Tr.tr("otherCategory")
    property var action: null
    property var lockAction: null

    signal focusChange(bool has)

    height: 52
    onActiveFocusChanged: focusChange(activeFocus)

    // The two toggles of the row: left and right move between them.
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right)
            return;
        const toEnd = (event.key === Qt.Key_Right) !== row.LayoutMirroring.enabled;
        const target = toEnd ? lockTile : visibilityTile;
        if (!target.activeFocus) {
            target.forceActiveFocus();
            event.accepted = true;
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        FocusTile {
            id: visibilityTile
            objectName: "categoryRow_" + row.categoryId
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            focusScale: 1.01
            horizontalPadding: 16
            checkable: true
            selected: false
            action: row.action
            Accessible.name: row.label + ", " + Tr.tr(row.hidden ? "hidden" : "visible")
            // Read as checked while the category is shown.
            Accessible.checked: !row.hidden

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
        FocusTile {
            id: lockTile
            objectName: "lockToggle_" + row.categoryId
            Layout.fillHeight: true
            Layout.preferredWidth: 52
            focusScale: 1.05
            checkable: true
            selected: false
            // An adult category cannot be unlocked here: the toggle only says so.
            action: row.lockFixed ? () => {} : row.lockAction
            opacity: row.lockFixed ? 0.6 : 1
            Accessible.name: Tr.tr("lockCategory") + " " + row.label
            Accessible.checked: row.locked
            Accessible.description: row.lockFixed ? Tr.tr("lockedAsAdult") : ""

            MaterialIcon {
                anchors.centerIn: parent
                name: row.locked ? "lock" : "lock_open"
                color: row.locked ? Theme.current.accentText : Theme.muted
            }
        }
    }
}
