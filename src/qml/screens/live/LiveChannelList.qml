pragma ComponentBehavior: Bound
import QtQuick
import Ombrix

// The channels of the live section, built lazily. Up and down move along the rows inside the
// view; past the ends the key goes on to the remote's focus moves. The preview's row wears the
// selected look while the focus is in the list, or always when the viewer uses a pointer.
ListView {
    id: view

    property int previewRow: 0
    readonly property bool listFocused: activeFocus

    signal previewed(int row)
    signal activated(int row)
    signal favoriteToggled(int row)
    signal menuAsked(int row, Item tile)

    // Its rows can be taken off the list through their menu.
    property bool removable: false

    Accessible.role: Accessible.List
    Accessible.name: Tr.tr("channels")
    spacing: 8
    topMargin: 4
    bottomMargin: 16
    leftMargin: 4
    rightMargin: 4
    clip: true
    reuseItems: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    highlightMoveDuration: 0

    Keys.onPressed: event => {
        const step = event.key === Qt.Key_Up ? -1 : event.key === Qt.Key_Down ? 1 : 0;
        const next = currentIndex + step;
        if (step !== 0 && next >= 0 && next < count) {
            currentIndex = next;
            event.accepted = true;
        }
    }

    delegate: LiveChannelRow {
        width: ListView.view.width - view.leftMargin - view.rightMargin
        highlighted: index === view.previewRow && (view.listFocused || !InputMode.keyboard)
        onFocused: row => {
            view.currentIndex = row;
            if (row !== view.previewRow)
                view.previewed(row);
        }
        onActivated: row => view.activated(row)
        onFavoriteToggled: row => view.favoriteToggled(row)
        removable: view.removable
        onMenuAsked: (row, tile) => view.menuAsked(row, tile)
    }
}
