import QtQuick
import QtQuick.Controls
import Ombrix

// The sort choice of the movie and series panes: shows the section's stored mode and offers
// the five modes in a menu. A stored mode it does not know keeps its raw key as the label.
FocusTile {
    id: button
    objectName: "sortButton"

    // The settings section: "movie" or "series".
    property string section: "movie"
    readonly property var modes: ["server", "added", "az", "za", "rating"]
    readonly property string mode: Settings.sort[section] || "server"
    readonly property alias menu: menu

    // A new mode was stored; the screen reloads its items.
    signal changed()

    function choose(mode) {
        menu.close();
        Settings.setSort(section, mode);
        changed();
    }

    height: 44
    implicitWidth: face.implicitWidth + 24
    radius: 16
    outlined: true
    horizontalPadding: 12
    focusScale: 1.05
    action: () => menu.open()
    Accessible.name: Tr.tr("sort") + ": " + Tr.tr("sort_" + mode)

    ToolTip.visible: hovered
    ToolTip.text: Tr.tr("sort")
    ToolTip.delay: 600

    Row {
        id: face
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        MaterialIcon {
            name: "sort"
            size: 20
            color: Theme.current.accentText
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "sortLabel"
            textFormat: Text.PlainText
            text: Tr.tr("sort_" + button.mode)
            color: button.foreground
            font.pixelSize: 14
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
        MaterialIcon {
            name: "arrow_drop_down"
            size: 20
            color: button.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Popup {
        id: menu
        objectName: "sortMenu"
        parent: Overlay.overlay
        modal: true
        focus: true
        padding: 8
        x: {
            if (!parent)
                return 0;
            const at = button.mapToItem(parent, 0, 0);
            const end = button.LayoutMirroring.enabled ? at.x : at.x + button.width - width;
            return Math.max(8, Math.min(end, parent.width - width - 8));
        }
        y: parent ? Math.min(button.mapToItem(parent, 0, button.height + 6).y, parent.height - height - 8) : 0
        // The focus goes to the current mode when the menu opens and back to the button after.
        onOpened: entries.itemAt(Math.max(0, button.modes.indexOf(button.mode)))?.forceActiveFocus()
        onClosed: button.forceActiveFocus()

        background: Rectangle {
            radius: 16
            color: Theme.card
            border.width: 1
            border.color: Theme.line
        }

        contentItem: RemoteKeys {
            focus: true
            implicitWidth: column.implicitWidth
            implicitHeight: column.implicitHeight
            LayoutMirroring.enabled: button.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            Accessible.role: Accessible.PopupMenu
            Accessible.name: Tr.tr("sort")

            Column {
                id: column

                Repeater {
                    id: entries
                    model: button.modes

                    FocusTile {
                        id: entry

                        required property string modelData
                        readonly property bool current: modelData === button.mode

                        objectName: "sort_" + modelData
                        width: Math.max(220, row.implicitWidth + 24)
                        height: 48
                        radius: 10
                        flat: true
                        color: "transparent"
                        focusScale: 1.02
                        horizontalPadding: 12
                        checkable: true
                        selected: false
                        Accessible.role: Accessible.MenuItem
                        Accessible.checked: current
                        Accessible.name: Tr.tr("sort_" + modelData)
                        action: () => button.choose(entry.modelData)

                        Row {
                            id: row
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            MaterialIcon {
                                width: 18
                                name: entry.current ? "check" : ""
                                size: 18
                                color: Theme.current.accentText
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: Tr.tr("sort_" + entry.modelData)
                                color: Theme.fg
                                font.pixelSize: 14
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
