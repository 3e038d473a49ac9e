import QtQuick
import QtQuick.Layouts
import Ombrix

// The item pane of the live section: the channel list and, beside it, the preview of the
// channel under the focus (or the first one while none took it), in proportions 5 to 4.
FocusScope {
    id: pane

    property BrowseController controller: null
    property bool phone: false
    property int previewRow: -1
    readonly property int shownRow: previewRow >= 0 && previewRow < list.count ? previewRow : 0

    // The focus goes to the preview's row.
    function focusList() {
        list.currentIndex = shownRow;
        list.positionViewAtIndex(shownRow, ListView.Contain);
        list.forceActiveFocus();
    }

    property int _revision: 0

    Connections {
        target: pane.controller ? pane.controller.items : null
        function onModelReset() {
            pane._revision++;
        }
    }

    signal previewed(int row)
    signal playRequested(int row)
    signal programmesRequested(int row)

    RowLayout {
        anchors.fill: parent
        spacing: pane.phone ? 12 : 18

        LiveChannelList {
            id: list
            objectName: "channelList"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 5
            focus: true
            model: pane.controller ? pane.controller.items : null
            previewRow: pane.shownRow
            onPreviewed: row => pane.previewed(row)
            onActivated: row => pane.playRequested(row)
            onFavoriteToggled: row => pane.controller.toggleFavorite(row)
            removable: pane.controller ? pane.controller.recentsShown : false
            onMenuAsked: (row, tile) => tileMenu.ask(tile, [{
                name: "menuRemoveRecent", icon: "remove_circle_outline",
                label: Tr.tr("removeFromList"),
                action: () => pane.controller.removeFromRecents(row)
            }])
        }
        TileMenu {
            id: tileMenu
            fallback: () => list.forceActiveFocus()
        }
        LivePreview {
            objectName: "livePreview"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            phone: pane.phone
            // Read again whenever the list is replaced, even at the same row.
            channel: pane._revision >= 0 && pane.controller && list.count > 0
                     ? pane.controller.previewAt(pane.shownRow) : ({})
            action: () => pane.playRequested(pane.shownRow)
            openProgrammes: () => pane.programmesRequested(pane.shownRow)
        }
    }
}
