pragma ComponentBehavior: Bound
import QtQuick
import Ombrix

// The poster grid of the movie and series panes: five columns at any width, cells 0.58 as wide
// as high. The arrows move along the grid inside the view (left and right as the viewer sees
// them); only from an edge does the key go on to the remote's focus moves, toward the category
// pane from the first column and into the header from the top row.
GridView {
    id: grid

    readonly property int columns: 5
    readonly property real spacing: Browse.isPhone(grid.Window.width, grid.Window.height) ? 12 : 18
    readonly property bool _rtl: effectiveLayoutDirection === Qt.RightToLeft
    // A held arrow key passes a row per frame: posters fetch their picture only once they have
    // stayed this long, so those that fly past cost no network, decoding or upload.
    property int pictureDelay: 120

    // Its posters can be taken off the list through their menu (menuAsked).
    property bool removable: false

    // Row of the model activated (click, tap or the select key).
    signal activated(int row)
    // A poster's menu was opened: its row and its card.
    signal menuAsked(int row, Item card)

    cellWidth: width / columns
    cellHeight: (cellWidth - spacing) / 0.58 + spacing
    reuseItems: true
    clip: true
    focus: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds

    // The index the key leads to, or -1 when it leads out of the grid.
    function _target(key) {
        const i = currentIndex;
        const column = i % columns;
        // The column the key moves toward, as seen on screen.
        const visualStep = key === Qt.Key_Left ? -1 : key === Qt.Key_Right ? 1 : 0;
        if (visualStep !== 0) {
            const step = _rtl ? -visualStep : visualStep;
            const next = i + step;
            const stays = step < 0 ? column > 0 : column < columns - 1 && next < count;
            return stays ? next : -1;
        }
        if (key === Qt.Key_Up)
            return i - columns;
        if (key === Qt.Key_Down) {
            if (i + columns < count)
                return i + columns;
            // A short last row: the down key still reaches it, on its last poster.
            const lastRow = Math.floor((count - 1) / columns);
            return Math.floor(i / columns) < lastRow ? count - 1 : -1;
        }
        return -1;
    }

    Keys.onPressed: event => {
        if (count === 0 || !FocusNavigator.isArrow(event.key))
            return;
        const next = _target(event.key);
        if (next >= 0 && next < count) {
            currentIndex = next;
            event.accepted = true;
        }
    }

    // A scope: the view gives the focus to its current delegate, which hands it to the card.
    delegate: FocusScope {
        id: cell

        required property int index
        required property string title
        required property var image
        required property var rating
        required property var progress

        width: grid.cellWidth
        height: grid.cellHeight
        // The focused card sits above its neighbours while it is enlarged.
        z: card.activeFocus ? 1 : 0

        PosterCard {
            id: card
            objectName: "poster_" + cell.index
            anchors.fill: parent
            anchors.margins: grid.spacing / 2
            focus: true
            title: cell.title
            image: cell.image || ""
            rating: cell.rating
            progress: cell.progress
            pictureDelay: grid.pictureDelay
            action: () => grid.activated(cell.index)
            menuAction: grid.removable ? () => grid.menuAsked(cell.index, card) : null
            // A poster reached by a click or by the remote becomes the current one.
            onActiveFocusChanged: {
                if (activeFocus)
                    grid.currentIndex = cell.index;
            }
        }
    }
}
