pragma ComponentBehavior: Bound
import QtQuick
import Ombrix

// The poster grid of the movie and series panes: five columns at any width, cells 0.58 as wide
// as high. The arrows move along the grid inside the view (left and right as the viewer sees
// them); only from an edge does the key go on to the remote's focus moves, toward the category
// pane from the first column and into the header from the top row.
//
// The grid is a list of rows of posters over the items in rows (PosterRowsModel): a new
// category or sort mode rebinds the rows on screen instead of making every poster again, and
// rows scrolled away are kept for those scrolled in.
FocusScope {
    id: grid

    // The items: a list model with the roles title, image, rating and progress.
    property alias model: rows.source
    readonly property int columns: 5
    readonly property real spacing: Browse.isPhone(grid.Window.width, grid.Window.height) ? 12 : 18
    readonly property real cellWidth: width / columns
    readonly property real cellHeight: (cellWidth - spacing) / 0.58 + spacing
    readonly property int count: rows.count
    // The current item (not row).
    property int currentIndex: 0
    property alias contentY: list.contentY
    readonly property bool _rtl: list.effectiveLayoutDirection === Qt.RightToLeft
    // A held arrow key passes a row per frame: posters fetch their picture only once they have
    // stayed this long, so those that fly past cost no network, decoding or upload.
    property int pictureDelay: 120
    // Which list is shown (a category, say); empty for one not worth returning to. Each named
    // list keeps its scroll position and current poster while others are shown.
    property string place: ""
    property var _places: ({})
    property string _leaving: place
    property bool _arriving: false

    // Its posters can be taken off the list through their menu (menuAsked).
    property bool removable: false

    // Row of the model activated (click, tap or the select key).
    signal activated(int row)
    // A poster's menu was opened: its row and its card.
    signal menuAsked(int row, Item card)

    clip: true

    onCurrentIndexChanged: list.currentIndex = Math.floor(currentIndex / columns)

    onPlaceChanged: {
        if (_leaving !== "")
            _places[_leaving] = { index: currentIndex, y: list.contentY };
        _leaving = place;
        _arriving = true;
        // Every change of the items that the switch makes, up to its end, lands on the place.
        Qt.callLater(() => grid._arriving = false);
    }

    // New items: the place's kept position, else the top, as a grid's reset does.
    function _land() {
        const kept = _arriving ? _places[place] : undefined;
        if (kept !== undefined && kept.index < count) {
            // The new rows' height, for the bounds below.
            list.forceLayout();
            currentIndex = kept.index;
            list.currentIndex = Math.floor(kept.index / columns);
            list.contentY = Math.min(kept.y, Math.max(list.originY,
                                     list.originY + list.contentHeight - list.height));
        } else {
            currentIndex = 0;
            list.currentIndex = count > 0 ? 0 : -1;
            list.contentY = list.originY;
        }
    }

    // Where the current poster's row sits in the view, for restorePlace once the items have
    // been replaced under it.
    function keptOffset() {
        return list.originY + Math.floor(currentIndex / columns) * cellHeight - list.contentY;
    }

    // The items were replaced: this poster current, its row where it sat on screen.
    function restorePlace(index, offset) {
        if (index < 0 || index >= count)
            return;
        list.forceLayout();
        currentIndex = index;
        list.currentIndex = Math.floor(index / columns);
        const y = list.originY + Math.floor(index / columns) * cellHeight - offset;
        list.contentY = Math.max(list.originY, Math.min(y, Math.max(list.originY,
                                 list.originY + list.contentHeight - list.height)));
    }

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

    PosterRowsModel {
        id: rows
        columns: grid.columns
        cellRoles: ["title", "image", "rating", "progress"]
        onReplaced: grid._land()
    }

    ListView {
        id: list
        anchors.fill: parent
        model: rows
        reuseItems: true
        // No rows ahead of the view: every switch rebinds only the rows shown, and those
        // scrolled in come out of the pool.
        cacheBuffer: 0
        focus: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds

        // A scope: the view gives the focus to its current row, which hands it to the card.
        delegate: FocusScope {
            id: row

            required property int index
            required property var cells
            // Kept aside for another row: its posters answer to no name meanwhile.
            property bool pooled: false
            // A row taken off the list may linger until the view's next layout, with the
            // items it had: it shows none of them.
            readonly property bool live: !pooled && index >= 0 && index * grid.columns < grid.count

            ListView.onPooled: pooled = true
            ListView.onReused: pooled = false
            width: list.width
            // Before the grid has its width, one row as high as the view: rows of no height
            // would all be made at once.
            height: grid.cellHeight > 0 ? grid.cellHeight : Math.max(list.height, 1)
            // The focused card, enlarged, sits above the next rows.
            z: activeFocus ? 1 : 0

            Repeater {
                model: grid.columns

                PosterCard {
                    id: card

                    required property int index
                    readonly property int itemIndex: row.index * grid.columns + index
                    readonly property var cell: row.live && index < row.cells.length ? row.cells[index] : null

                    objectName: cell !== null ? "poster_" + itemIndex : ""
                    visible: cell !== null
                    // Anchors, so that the first poster is on the right in a mirrored layout.
                    anchors.left: parent.left
                    anchors.leftMargin: index * grid.cellWidth + grid.spacing / 2
                    y: grid.spacing / 2
                    width: grid.cellWidth - grid.spacing
                    height: grid.cellHeight - grid.spacing
                    focus: itemIndex === grid.currentIndex
                    // The focused card sits above its neighbours while it is enlarged.
                    z: activeFocus ? 1 : 0
                    title: cell ? cell.title : ""
                    image: cell ? cell.image || "" : ""
                    rating: cell ? cell.rating : undefined
                    progress: cell ? cell.progress : undefined
                    pictureDelay: grid.pictureDelay
                    action: () => grid.activated(card.itemIndex)
                    menuAction: grid.removable ? () => grid.menuAsked(card.itemIndex, card) : null
                    // A poster reached by a click or by the remote becomes the current one.
                    onActiveFocusChanged: {
                        if (activeFocus)
                            grid.currentIndex = card.itemIndex;
                    }
                }
            }
        }
    }
}
