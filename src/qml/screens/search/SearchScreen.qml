import QtQuick
import QtQuick.Controls
import Ombrix

// The search page opened from home: a field whose text is searched, after a pause in typing,
// over every channel, movie and series name, with the hits in up to three rows. With
// favoritesMode it is the favourites page: no field, the viewer's favourites in the same rows.
// Channels play with their row as the zapping list; movies and series open their pages.
BgScaffold {
    id: screen
    objectName: "searchScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr(favoritesMode ? "favorites" : "searchEverything")

    property bool favoritesMode: false
    readonly property SearchController controller: search
    readonly property bool phone: Browse.isPhone(width, height)
    readonly property alias searchField: field

    function play(row) {
        const items = search.playItems(row);
        if (items.length > 0)
            routes.player(items, row, true);
    }
    function open(kind, row) {
        const entry = search.entryAt(kind, row);
        if (entry === undefined)
            return;
        if (kind === "series")
            routes.seriesDetail(entry);
        else
            routes.movieDetail(entry);
    }

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    SearchController {
        id: search
        session: AccountSession
        settings: Settings
        locked: LockedCategories
        favoritesMode: screen.favoritesMode
    }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: screen.phone ? 12 : 24
        anchors.rightMargin: screen.phone ? 16 : 32
        height: 46 + 16

        BackButton {
            id: back
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            autofocus: screen.favoritesMode
            action: () => routes.back()
        }

        Text {
            textFormat: Text.PlainText
            visible: screen.favoritesMode
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            text: Tr.tr("favorites")
            elide: Text.ElideRight
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        TvTextField {
            id: field
            objectName: "searchField"
            visible: !screen.favoritesMode
            enabled: visible
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            boxHeight: 46
            icon: "search"
            hint: Tr.tr("searchEverything")
            autofocus: !screen.favoritesMode
            onTextChanged: search.setText(text)
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right

        MaterialIcon {
            objectName: "searchIdle"
            visible: search.phase === SearchController.Idle
            anchors.centerIn: parent
            name: "search"
            size: 80
            color: Theme.muted
            opacity: 0.4
        }

        Spinner {
            objectName: "searchSpinner"
            visible: search.phase === SearchController.Loading
            anchors.centerIn: parent
            width: 40
            height: 40
            strokeWidth: 3.5
            color: Theme.current.accentText
            Accessible.role: Accessible.Animation
            Accessible.name: Tr.tr("infoLoading")
        }

        Text {
            objectName: "searchEmpty"
            textFormat: Text.PlainText
            visible: search.phase === SearchController.Empty
            anchors.centerIn: parent
            text: Tr.tr(screen.favoritesMode ? "noItems" : "noResults")
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            id: results
            objectName: "searchResults"
            visible: search.phase === SearchController.Results
            anchors.fill: parent
            contentHeight: rows.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: rows
                x: screen.phone ? 16 : 32
                width: results.width - 2 * x

                SearchRow {
                    objectName: "rowLive"
                    width: parent.width
                    title: Tr.tr("live")
                    model: search.channels
                    channelTiles: true
                    tilePrefix: "foundChannel_"
                    rowHeight: screen.phone ? 120 : 160
                    tileWidth: screen.phone ? 120 : 170
                    onActivated: index => screen.play(index)
                }
                SearchRow {
                    objectName: "rowMovies"
                    width: parent.width
                    title: Tr.tr("movies")
                    model: search.movies
                    tilePrefix: "foundMovie_"
                    rowHeight: screen.phone ? 175 : 255
                    tileWidth: screen.phone ? 100 : 150
                    onActivated: index => screen.open("movie", index)
                }
                SearchRow {
                    objectName: "rowSeries"
                    width: parent.width
                    title: Tr.tr("series")
                    model: search.series
                    tilePrefix: "foundSeries_"
                    rowHeight: screen.phone ? 175 : 255
                    tileWidth: screen.phone ? 100 : 150
                    onActivated: index => screen.open("series", index)
                }
            }
        }
    }
}
