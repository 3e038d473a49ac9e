import QtQuick
import QtQuick.Controls
import Ombrix

// The live section of home: the live categories with their counts on the start side, the
// chosen category's channels (or a search over every visible category) beside the preview of
// the channel under the focus. A channel opens the player on the whole shown list, for zapping.
BrowseLayout {
    id: screen
    objectName: "liveScreen"
    kind: "live"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("live")

    readonly property BrowseController controller: live
    note: live.copyNote
    // Back from the player, the focus returns to the channel that was played.
    property bool _backFromPlayer: false
    // Row of the channel the preview shows; -1 until a row took the focus (the first then).
    property int previewRow: -1

    // The focus goes to the selected category; before the categories arrive, to their pane.
    // (The live tab's entry count is home's to raise: only a return to the section counts.)
    function focusInitial() {
        if (_backFromPlayer && channelAsync.item) {
            _backFromPlayer = false;
            // After the route has settled its own focus.
            Qt.callLater(channelAsync.item.focusList);
            return;
        }
        const list = categoryAsync.item;
        if (list && live.selectedId !== "")
            Qt.callLater(list.focusSelected);
        else
            categoryAsync.forceActiveFocus();
    }

    function _listFocused() {
        for (let item = screen.Window.activeFocusItem; item; item = item.parent) {
            if (item.objectName === "channelList" || item.objectName === "categoryList")
                return true;
        }
        return false;
    }

    // Opens the player on the shown list at row.
    function play(row) {
        const items = live.playItems(row);
        if (items.length === 0)
            return;
        previewRow = row;
        _backFromPlayer = true;
        routes.player(items, row, true);
    }

    // The programme list of the channel at row, which plays it in the shown list.
    function openProgrammes(row) {
        const items = live.playItems(row);
        const channel = live.previewAt(row);
        if (items.length === 0 || !channel.id)
            return;
        previewRow = row;
        _backFromPlayer = true;
        routes.programmes(channel.id, items, row);
    }

    Routes {
        id: routes
        navigator: screen.navigator
    }

    BrowseController {
        id: live
        section: "live"
        session: AccountSession
        settings: Settings
        locked: LockedCategories
        translator: Translator
        onSelectedIdChanged: {
            screen.previewRow = -1;
            // The first selection: the viewer who waited on the section lands on it.
            if (screen.visible && !screen.searchField.input.activeFocus && !screen._listFocused())
                Qt.callLater(screen.focusInitial);
        }
        onQueryChanged: screen.previewRow = -1
        // The server's lists replaced those kept: the preview, and the focus when the list has
        // it, stay on the channel.
        onItemsReplaced: row => {
            screen.previewRow = row;
            if (row >= 0 && channelAsync.item && channelAsync.item.activeFocus)
                channelAsync.item.focusList();
        }
    }
    Connections {
        target: live.items
        // A new list: the preview starts again from its first channel.
        function onModelReset() {
            screen.previewRow = -1;
        }
    }

    onSearchChanged: text => live.search(text)

    sortButton: Button {
        objectName: "fullGuideButton"
        text: Tr.tr("fullGuide")
        Accessible.name: text
        // A screen reader's press does not reach a stock button's clicked here.
        Accessible.onPressAction: routes.guide()
        onClicked: routes.guide()
    }

    categoryPane: AsyncView {
        id: categoryAsync
        objectName: "categoryAsync"
        loading: live.categoriesLoading
        error: live.categoriesError
        onRetry: live.retryCategories()
        // Toward the end side the channels come next, whatever row is beside the category
        // (in edit mode the row's own arrow buttons are there instead).
        Keys.onPressed: event => {
            const toEnd = screen.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right;
            if (event.key === toEnd && item && !item.editing && channelAsync.item) {
                channelAsync.item.focusList();
                event.accepted = true;
            }
        }
        content: CategoryList {
            objectName: "categoryList"
            model: live.categories
            selectedId: live.selectedId
            resetAvailable: live.hasCustomOrder
            refocus: Browse.liveTabEntered
            onSelected: id => live.selectCategory(id)
            onMoveRequested: (id, delta) => live.moveCategory(id, delta)
            onResetRequested: live.resetOrder()
        }
    }

    itemPane: AsyncView {
        id: channelAsync
        objectName: "channelAsync"
        loading: live.itemsLoading
        error: live.itemsError
        empty: live.items.count === 0
        onRetry: live.retryItems()
        content: LiveChannelPane {
            controller: live
            phone: screen.phone
            previewRow: screen.previewRow
            onPreviewed: row => {
                screen.previewRow = row;
                live.noteFocus(row);
            }
            onPlayRequested: row => screen.play(row)
            onProgrammesRequested: row => screen.openProgrammes(row)
        }
    }
}
