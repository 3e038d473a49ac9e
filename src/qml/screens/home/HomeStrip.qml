import QtQuick
import Ombrix

// A titled horizontal row of the home tab: up to two channel cards, then posters.
Column {
    id: strip

    property string title
    property bool phone: false
    // Optional: recently watched channels, shown first.
    property var channels: null
    property var posters: null

    // Its tiles can be taken off the list through their menu (removeAsked).
    property bool removable: false

    // A tile was activated: its kind ("live", "movie" or "series") and its row in its model.
    signal opened(string kind, int row)
    // A tile's menu was opened: its kind, its row and its item (for the menu's place).
    signal menuAsked(string kind, int row, Item tile)

    readonly property real rowHeight: phone ? 168 : 250

    Text {
        textFormat: Text.PlainText
        topPadding: 18
        bottomPadding: 10
        text: strip.title
        color: Theme.fg
        font.family: Theme.fontFamily
        font.pixelSize: strip.phone ? 17 : 22
        font.weight: Font.Black
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ListView {
        id: row
        width: strip.width
        height: strip.rowHeight
        orientation: ListView.Horizontal
        spacing: strip.phone ? 12 : 18
        clip: false
        boundsBehavior: Flickable.StopAtBounds
        model: strip.posters
        // Focus moves between the tiles with the arrows (the focus navigator); the row scrolls
        // to keep the focused one shown.
        keyNavigationEnabled: false
        header: Row {
            spacing: row.spacing
            // The gap to the first poster.
            rightPadding: LayoutMirroring.enabled ? 0 : (channelRepeater.count > 0 ? row.spacing : 0)
            leftPadding: LayoutMirroring.enabled ? (channelRepeater.count > 0 ? row.spacing : 0) : 0

            Repeater {
                id: channelRepeater
                model: strip.channels

                ChannelCard {
                    id: channel
                    required property string itemId
                    required property string title
                    required property string image
                    required property int index
                    objectName: "channelCard_" + index
                    width: strip.phone ? 130 : 190
                    height: strip.rowHeight
                    name: title
                    logo: image
                    action: () => strip.opened("live", channel.index)
                    menuAction: strip.removable ? () => strip.menuAsked("live", channel.index, channel) : null
                }
            }
        }

        delegate: PosterCard {
            id: poster
            required property var model
            objectName: "poster_" + model.kind + "_" + model.itemId
            width: strip.phone ? 100 : 150
            height: strip.rowHeight
            title: model.title
            image: model.image
            rating: model.rating
            progress: model.progress
            action: () => strip.opened(poster.model.kind, poster.model.index)
            menuAction: strip.removable ? () => strip.menuAsked(poster.model.kind, poster.model.index, poster) : null
        }
    }
}
