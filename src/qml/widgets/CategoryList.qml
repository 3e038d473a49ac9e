pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Ombrix

// The category column of a browse page: an edit-order toggle, the reset offer while editing,
// and the rows. Up and down move along the rows inside the view; only past the ends does the
// key go on to the remote's focus moves. Rows are keyed by id in the model, so a move keeps
// the moved row, and the focus on it, instead of rebuilding the list. A category behind the
// parental lock shows a lock and asks for the PIN before it is selected.
FocusScope {
    id: list

    property CategoryListModel model: null
    property string selectedId: ""
    // The section has a custom order that can be dropped.
    property bool resetAvailable: false
    // Each change puts the focus back on the selected row (the live tab counts its entries).
    property int refocus: 0
    property bool editing: false
    readonly property alias view: view
    readonly property bool _phone: Browse.isPhone(list.Window.width, list.Window.height)

    signal selected(string id)
    signal moveRequested(string id, int delta)
    signal resetRequested()

    onEditingChanged: _applyEditing()
    onModelChanged: _applyEditing()
    onRefocusChanged: Qt.callLater(list.focusSelected)

    function _applyEditing() {
        if (model)
            model.editing = editing;
    }

    function _move(id, delta) {
        moveRequested(id, delta);
        Qt.callLater(list._revealCurrent);
    }

    // The rows are rebuilt by then; the focused row is brought to the middle.
    function _revealCurrent() {
        view.forceLayout();
        const item = view.currentItem;
        if (!item || view.height <= 0)
            return;
        scroll.to = _clampedY(item.y + item.height / 2 - view.height / 2);
        scroll.restart();
    }

    // Puts the focus on the selected row, brought into view.
    function focusSelected() {
        if (!list.visible || !model)
            return;
        const row = model.indexOf(selectedId);
        if (row < 0)
            return;
        view.forceLayout();
        view.currentIndex = row;
        view.positionViewAtIndex(row, ListView.Beginning);
        const item = view.itemAtIndex(row);
        if (!item)
            return;
        view.contentY = _clampedY(item.y - 0.3 * (view.height - item.height));
        item.forceActiveFocus();
    }

    function _clampedY(y) {
        const top = view.originY - view.topMargin;
        const bottom = view.originY + view.contentHeight + view.bottomMargin - view.height;
        return Math.max(top, Math.min(y, Math.max(top, bottom)));
    }

    // A small button of the row above the list; without an action it is dimmed and inert.
    component SmallButton: FocusTile {
        id: small

        property string icon
        property string label

        radius: 10
        focusScale: 1.05
        flat: true
        color: label !== "" ? "transparent" : Theme.chip
        horizontalPadding: label !== "" ? 10 : 5
        verticalPadding: 5
        opacity: inert ? 0.25 : 1
        Accessible.name: label

        Row {
            spacing: 6

            MaterialIcon {
                name: small.icon
                size: 20
                color: Theme.current.accentText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                visible: small.label !== ""
                text: small.label
                color: Theme.fg
                font.pixelSize: 13
                font.bold: true
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    PinDialog {
        id: pinDialog
        property string categoryId
        onAccepted: list.selected(categoryId)
    }

    function _choose(id, locked) {
        if (!locked) {
            selected(id);
            return;
        }
        pinDialog.categoryId = id;
        pinDialog.ask();
    }

    NumberAnimation {
        id: scroll
        target: view
        property: "contentY"
        duration: 150
    }

    Flow {
        id: buttons
        width: parent.width
        spacing: 4

        SmallButton {
            objectName: "editToggle"
            icon: list.editing ? "check" : "swap_vert"
            label: Tr.tr(list.editing ? "orderDone" : "editOrder")
            action: () => list.editing = !list.editing
        }
        SmallButton {
            objectName: "resetOrder"
            visible: list.editing && list.resetAvailable
            icon: "restart_alt"
            label: Tr.tr("resetOrder")
            action: () => list.resetRequested()
        }
    }

    ListView {
        id: view
        objectName: "categoryView"
        anchors.top: buttons.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        width: parent.width
        topMargin: 2
        bottomMargin: 10
        clip: true
        reuseItems: true
        focus: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: list.model

        Keys.onPressed: event => {
            const step = event.key === Qt.Key_Up ? -1 : event.key === Qt.Key_Down ? 1 : 0;
            const next = currentIndex + step;
            if (step !== 0 && next >= 0 && next < count) {
                currentIndex = next;
                event.accepted = true;
            }
        }

        delegate: FocusScope {
            id: row

            required property int index
            required property string categoryId
            required property string label
            required property string icon
            required property int count
            required property bool movable
            required property bool canMoveUp
            required property bool canMoveDown
            required property bool countShown
            required property bool locked
            readonly property bool isSelected: categoryId === list.selectedId
            readonly property bool arrowsShown: list.editing && movable

            width: ListView.view.width
            height: layout.implicitHeight + 2
            // A row reached by a click or by the remote's focus moves becomes the current one,
            // so the next up or down starts from it.
            onActiveFocusChanged: {
                if (activeFocus)
                    view.currentIndex = index;
            }

            RowLayout {
                id: layout
                width: parent.width
                spacing: 4

                FocusTile {
                    id: tile
                    objectName: "category_" + row.categoryId
                    Layout.fillWidth: true
                    focus: true
                    radius: 12
                    color: "transparent"
                    selected: row.isSelected
                    checkable: true
                    focusScale: 1.02
                    horizontalPadding: 12
                    verticalPadding: 9
                    flat: true
                    action: () => list._choose(row.categoryId, row.locked)
                    Accessible.name: (row.countShown ? row.label + ", " + row.count : row.label)
                                     + (row.locked ? ", " + Tr.tr("locked") : "")

                    RowLayout {
                        width: parent.width
                        spacing: 8

                        MaterialIcon {
                            visible: row.icon !== ""
                            name: row.icon
                            size: 18
                            color: tile.selected ? tile.foreground : Theme.fg
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            // The mark sets the paragraph's direction from the name itself, so a
                            // Latin name reads right inside the Arabic interface and back.
                            text: (Browse.directionOf(row.label) === Qt.RightToLeft ? "\u200F" : "\u200E")
                                  + row.label
                            // Mirrored to the right when the interface runs right to left.
                            horizontalAlignment: Text.AlignLeft
                            color: tile.foreground
                            font.pixelSize: list._phone ? 13 : 14
                            font.weight: row.isSelected ? Font.Bold : Font.DemiBold
                            lineHeight: 1.25
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        MaterialIcon {
                            objectName: "lockIcon"
                            visible: row.locked
                            name: "lock"
                            size: 16
                            color: tile.selected ? tile.foreground : Theme.current.accentText
                        }
                        Text {
                            objectName: "count"
                            textFormat: Text.PlainText
                            visible: row.countShown
                            text: row.count
                            color: row.isSelected ? Qt.rgba(tile.foreground.r, tile.foreground.g, tile.foreground.b, 0.7) : Theme.muted
                            font.pixelSize: 12
                        }
                    }
                }
                SmallButton {
                    id: up
                    objectName: "moveUp_" + row.categoryId
                    visible: row.arrowsShown
                    icon: "arrow_upward"
                    action: row.canMoveUp ? () => list._move(row.categoryId, -1) : null
                    Accessible.name: Tr.tr("moveUp")
                    onInertChanged: row._keepFocusOn(up, down)
                }
                SmallButton {
                    id: down
                    objectName: "moveDown_" + row.categoryId
                    visible: row.arrowsShown
                    icon: "arrow_downward"
                    action: row.canMoveDown ? () => list._move(row.categoryId, 1) : null
                    Accessible.name: Tr.tr("moveDown")
                    onInertChanged: row._keepFocusOn(down, up)
                }
            }

            // An arrow that can no longer move its row hands the focus on rather than hold it.
            function _keepFocusOn(arrow, other) {
                if (arrow.inert && arrow.activeFocus)
                    (other.inert ? tile : other).forceActiveFocus();
            }
        }
    }
}
