import QtQuick
import QtQuick.Controls
import Ombrix

// One stored account on the playlists screen: its name over its user name, marked when it is
// current, with an edit and a delete button at the end.
FocusTile {
    id: tile

    required property string name
    required property string username
    required property bool current

    signal deleteRequested()
    signal editRequested()

    // The buttons sit inside the tile, so the arrow towards the end reaches them here: the
    // row, then edit, then delete.
    function _towardsEnd(key) {
        return key === (tile.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right);
    }

    Keys.onLeftPressed: event => {
        if (tile._towardsEnd(event.key))
            editButton.forceActiveFocus();
        else
            event.accepted = false;
    }
    Keys.onRightPressed: event => {
        if (tile._towardsEnd(event.key))
            editButton.forceActiveFocus();
        else
            event.accepted = false;
    }

    height: 72
    radius: 12
    focusScale: 1.02
    selected: current
    checkable: true
    nestsTiles: true
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: username

    MaterialIcon {
        id: mark
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        name: tile.current ? "check_circle" : "playlist_play"
        color: tile.selected ? tile.foreground : Theme.accent
    }

    Column {
        anchors.left: mark.right
        anchors.leftMargin: 14
        anchors.right: editButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: tile.name
            // Start-aligned in either direction, whatever the script of the text.
            horizontalAlignment: Text.AlignLeft
            color: tile.foreground
            font.pixelSize: 16
            font.bold: true
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: tile.username
            horizontalAlignment: Text.AlignLeft
            color: tile.selected ? tile.foreground : Theme.muted
            opacity: tile.selected ? 0.75 : 1
            font.pixelSize: 13
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }

    FocusTile {
        id: editButton
        objectName: tile.objectName + "Edit"
        anchors.right: deleteButton.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 22
        flat: true
        color: "transparent"
        focusScale: 1.1
        action: () => tile.editRequested()
        Accessible.name: Tr.tr("editPlaylist")
        Accessible.description: tile.name

        // Back to the row, or on to delete.
        Keys.onLeftPressed: event => {
            if (tile._towardsEnd(event.key))
                deleteButton.forceActiveFocus();
            else
                tile.forceActiveFocus();
        }
        Keys.onRightPressed: event => {
            if (tile._towardsEnd(event.key))
                deleteButton.forceActiveFocus();
            else
                tile.forceActiveFocus();
        }

        ToolTip.visible: hovered || focused
        ToolTip.text: Tr.tr("editPlaylist")
        ToolTip.delay: 400

        MaterialIcon {
            anchors.centerIn: parent
            name: "edit"
            color: tile.selected ? tile.foreground : Theme.muted
        }
    }

    FocusTile {
        id: deleteButton
        objectName: tile.objectName + "Delete"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 22
        flat: true
        color: "transparent"
        focusScale: 1.1
        action: () => tile.deleteRequested()
        Accessible.name: Tr.tr("delete")
        Accessible.description: tile.name

        // Back from the button to edit.
        Keys.onLeftPressed: event => {
            if (!tile._towardsEnd(event.key))
                editButton.forceActiveFocus();
            else
                event.accepted = false;
        }
        Keys.onRightPressed: event => {
            if (!tile._towardsEnd(event.key))
                editButton.forceActiveFocus();
            else
                event.accepted = false;
        }

        ToolTip.visible: hovered || focused
        ToolTip.text: Tr.tr("delete")
        ToolTip.delay: 400

        MaterialIcon {
            anchors.centerIn: parent
            name: "delete"
            color: tile.selected ? tile.foreground : Theme.muted
        }
    }
}
