pragma ComponentBehavior: Bound
import QtQuick
import Ombrix

// One titled row of the search page: the title with the number of tiles, then the tiles in a
// horizontal, lazily built list; while the row's list loads a spinner.
FocusScope {
    id: row

    property string title
    property SearchRowModel model: null
    // Channel tiles (logo and name) instead of posters.
    property bool channelTiles: false
    property real rowHeight: 160
    property real tileWidth: 150
    // objectName of tile n: prefix + n.
    property string tilePrefix: "tile_"

    signal activated(int index)

    readonly property bool _loading: model !== null && model.loading

    visible: model !== null && model.shown
    implicitHeight: heading.implicitHeight + rowHeight

    Text {
        id: heading
        textFormat: Text.PlainText
        width: parent.width
        topPadding: 14
        bottomPadding: 8
        horizontalAlignment: Text.AlignLeft
        text: row.model ? row.title + "  (" + row.model.count + ")" : row.title
        color: Theme.fg
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: Font.Black
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Item {
        anchors.top: heading.bottom
        width: parent.width
        height: row.rowHeight

        ListView {
            id: list
            objectName: row.objectName + "List"
            anchors.fill: parent
            visible: !row._loading
            orientation: ListView.Horizontal
            spacing: 14
            clip: false
            boundsBehavior: Flickable.StopAtBounds
            // The focus navigator moves between the tiles and scrolls to the one it focuses.
            keyNavigationEnabled: false
            model: row.model
            Accessible.role: Accessible.List
            Accessible.name: row.title
            delegate: row.channelTiles ? channelTile : posterTile
        }

        Component {
            id: channelTile
            SearchChannelTile {
                id: tile
                required property int index
                required property string title
                required property string image
                objectName: row.tilePrefix + index
                width: row.tileWidth
                height: row.rowHeight
                name: title
                logo: image
                action: () => row.activated(tile.index)
            }
        }

        Component {
            id: posterTile
            PosterCard {
                id: poster
                required property int index
                required property var model
                objectName: row.tilePrefix + index
                width: row.tileWidth
                height: row.rowHeight
                title: model.title
                image: model.image
                rating: model.rating
                progress: model.progress
                action: () => row.activated(poster.index)
            }
        }

        Spinner {
            visible: row._loading
            anchors.centerIn: parent
            width: 32
            height: 32
            strokeWidth: 3.5
            color: Theme.current.accentText
            Accessible.role: Accessible.Animation
            Accessible.name: Tr.tr("infoLoading")
        }
    }
}
