import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrix

// A tile's own menu (a long press or the Menu key on it): a short list of entries, each
// { name, icon, label, action }. The first has the focus; back closes it. Focus returns to the
// tile, or, when an entry took the tile away, to what `fallback` gives.
Popup {
    id: menu

    property var entries: []
    property Item origin: null
    property var fallback: null

    function ask(tile, list) {
        origin = tile;
        entries = list;
        open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: Qt.callLater(() => {
        if (column.children.length > 0)
            column.children[0].forceActiveFocus();
    })
    onClosed: Qt.callLater(() => {
        if (menu.origin && menu.origin.visible)
            menu.origin.forceActiveFocus();
        else if (typeof menu.fallback === "function")
            menu.fallback();
    })

    background: Rectangle {
        radius: 18
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: ColumnLayout {
        id: column
        objectName: "tileMenu"
        spacing: 8
        Accessible.role: Accessible.PopupMenu
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(column, event.key, column.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Repeater {
            model: menu.entries

            FocusTile {
                id: entry
                required property var modelData
                objectName: modelData.name
                Layout.minimumWidth: 300
                Layout.fillWidth: true
                height: 56
                radius: 14
                outlined: true
                horizontalPadding: 16
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData.label
                action: () => {
                    const chosen = entry.modelData.action;
                    menu.close();
                    chosen();
                }

                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    MaterialIcon {
                        name: entry.modelData.icon
                        size: 22
                        color: entry.foreground
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: entry.modelData.label
                        color: entry.foreground
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.bold: true
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }
    }
}
