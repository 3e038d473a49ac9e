import QtQuick
import QtQuick.Controls
import Ombrix

// The movies section of home (and, with section "series", the series section): the categories
// with their counts on the start side, the posters of the selection or of a search over every
// visible category in the section's sort mode. A poster opens its detail page.
BrowseLayout {
    id: screen
    objectName: "vodScreen"
    kind: screen.section
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr(section === "series" ? "series" : "movies")
    note: vod.copyNote

    // "movie" or "series".
    property string section: "movie"
    readonly property BrowseController controller: vod

    // The focus goes to the selected category; before the categories arrive, to their pane.
    function focusInitial() {
        const list = categoryAsync.item;
        if (list && vod.selectedId !== "")
            Qt.callLater(list.focusSelected);
        else
            categoryAsync.forceActiveFocus();
    }

    function _listFocused() {
        for (let item = screen.Window.activeFocusItem; item; item = item.parent) {
            if (item.objectName === "posterGrid" || item.objectName === "categoryList")
                return true;
        }
        return false;
    }

    // The page of the poster at row; the grid follows the library, so nothing waits for it.
    function open(row) {
        const entry = vod.entryAt(row);
        if (entry === undefined)
            return;
        if (section === "series")
            routes.seriesDetail(entry);
        else
            routes.movieDetail(entry);
    }

    // Where the current poster's row sat in the view before the lists were replaced.
    property real _keptOffset: 0

    function _keepPlace() {
        const grid = itemAsync.item;
        screen._keptOffset = grid ? grid.keptOffset() : 0;
    }

    // The lists were replaced: the same poster is current, its row where it was on screen.
    function _restorePlace(row) {
        const grid = itemAsync.item;
        if (grid)
            grid.restorePlace(row, screen._keptOffset);
    }

    Routes {
        id: routes
        navigator: screen.navigator
    }

    BrowseController {
        id: vod
        section: screen.section
        session: AccountSession
        settings: Settings
        locked: LockedCategories
        translator: Translator
        onSelectedIdChanged: {
            // The first selection: the viewer who waited on the section lands on it.
            if (screen.visible && !screen.searchField.input.activeFocus && !screen._listFocused())
                Qt.callLater(screen.focusInitial);
        }
        onItemsReplacing: screen._keepPlace()
        onItemsReplaced: row => screen._restorePlace(row)
    }

    onSearchChanged: text => vod.search(text)

    sortButton: SortButton {
        section: screen.section
        onChanged: vod.resort()
    }

    categoryPane: AsyncView {
        id: categoryAsync
        objectName: "categoryAsync"
        loading: vod.categoriesLoading
        error: vod.categoriesError
        onRetry: vod.retryCategories()
        // Toward the end side the posters come next, whatever row is beside the category.
        Keys.onPressed: event => {
            const toEnd = screen.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right;
            if (event.key === toEnd && item && !item.editing && itemAsync.item) {
                itemAsync.item.forceActiveFocus();
                event.accepted = true;
            }
        }
        content: CategoryList {
            objectName: "categoryList"
            model: vod.categories
            selectedId: vod.selectedId
            resetAvailable: vod.hasCustomOrder
            onSelected: id => vod.selectCategory(id)
            onMoveRequested: (id, delta) => vod.moveCategory(id, delta)
            onResetRequested: vod.resetOrder()
        }
    }

    itemPane: AsyncView {
        id: itemAsync
        objectName: "itemAsync"
        loading: vod.itemsLoading
        error: vod.itemsError
        empty: vod.items.count === 0
        onRetry: vod.retryItems()
        content: PosterGrid {
            objectName: "posterGrid"
            model: vod.items
            // Each category keeps its place; a search's results start at the top.
            place: vod.query === "" ? vod.selectedId : ""
            Accessible.role: Accessible.List
            Accessible.name: Tr.tr("items")
            onActivated: row => screen.open(row)
            onCurrentIndexChanged: vod.noteFocus(currentIndex)
            removable: vod.recentsShown
            onMenuAsked: (row, card) => tileMenu.ask(card, [{
                name: "menuRemoveRecent", icon: "remove_circle_outline",
                label: Tr.tr("removeFromList"),
                action: () => vod.removeFromRecents(row)
            }])
        }
    }

    TileMenu {
        id: tileMenu
        fallback: () => screen.focusInitial()
    }
}
