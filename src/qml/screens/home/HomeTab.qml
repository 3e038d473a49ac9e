import QtQuick
import QtQuick.Controls
import Ombrix
import "shell.js" as Shell

// The start page: greeting, search entry, section cards, the panel's notice, "Last watched"
// and "Recently added".
Item {
    id: tab
    objectName: "homeTab"

    property StackView navigator: null
    property bool phone: false
    // The home screen's sections, which the section cards switch.
    property HomeSections homeSections: null

    // A channel plays the strip's channels from its own; a poster opens its detail page.
    function _open(kind, row, posters) {
        if (kind === "live")
            routes.player(controller.channelItems(), row, true);
        else if (kind === "movie")
            routes.movieDetail(posters.entryAt(row));
        else
            routes.seriesDetail(posters.entryAt(row));
    }

    function focusInitial() {
        liveCard.forceActiveFocus();
    }

    Routes {
        id: routes
        navigator: tab.navigator
    }

    HomeTabController {
        id: controller
        session: AccountSession
        locked: LockedCategories
        panelSync: PanelSync
        translator: Translator
        settings: Settings
        options: ScreenOptions
    }

    // Made the first time a tile's menu opens.
    property TileMenu _tileMenu: null
    function _askMenu(tile, entries) {
        if (!_tileMenu)
            _tileMenu = tileMenuComponent.createObject(tab);
        _tileMenu.ask(tile, entries);
    }
    Component {
        id: tileMenuComponent
        TileMenu {}
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        // Left free for the floating tab bar.
        anchors.bottomMargin: 76
        contentHeight: content.implicitHeight + 26
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: tab.phone ? 16 : 32
            y: 10
            width: scroll.width - 2 * x

            HomeHeader {
                width: parent.width
                phone: tab.phone
                navigator: tab.navigator
                // Translated already, or the panel's own words.
                greetingTitle: controller.greetingTitle
                greetingText: controller.greetingText
                version: controller.version
            }

            Item { width: 1; height: tab.phone ? 14 : 24 }

            Row {
                id: cards
                readonly property int shown: PanelSync.matchesOffered ? 5 : 4
                readonly property real cardWidth: (width - (shown - 1) * spacing) / shown
                width: parent.width
                spacing: tab.phone ? 12 : 18

                SectionCard {
                    id: liveCard
                    objectName: "cardLive"
                    width: cards.cardWidth
                    phone: tab.phone
                    title: Tr.tr("live")
                    subtitle: Tr.tr("liveSub")
                    icon: "live_tv"
                    colors: ["#E5484D", "#A8262B"]
                    autofocus: true
                    action: () => Shell.goToTab(tab.homeSections, "live")
                }
                SectionCard {
                    objectName: "cardMovies"
                    width: cards.cardWidth
                    phone: tab.phone
                    title: Tr.tr("movies")
                    subtitle: Tr.tr("moviesSub")
                    icon: "movie"
                    colors: ["#3B82F6", "#1E4FB8"]
                    action: () => Shell.goToTab(tab.homeSections, "movie")
                }
                SectionCard {
                    objectName: "cardSeries"
                    width: cards.cardWidth
                    phone: tab.phone
                    title: Tr.tr("series")
                    subtitle: Tr.tr("seriesSub")
                    icon: "video_library"
                    colors: ["#C9911C", "#8A5A05"]
                    action: () => Shell.goToTab(tab.homeSections, "series")
                }
                SectionCard {
                    objectName: "cardFavorites"
                    width: cards.cardWidth
                    phone: tab.phone
                    title: Tr.tr("favorites")
                    subtitle: Tr.count("items", controller.favoriteCount)
                    icon: "favorite"
                    colors: ["#22A06B", "#0F6B45"]
                    action: () => routes.favorites()
                }
                SectionCard {
                    objectName: "cardMatches"
                    visible: PanelSync.matchesOffered
                    width: cards.cardWidth
                    phone: tab.phone
                    title: Tr.tr("matchesCard")
                    subtitle: Tr.tr("matchesCardSub")
                    icon: "sports_soccer"
                    colors: ["#8B5CF6", "#5B2BBF"]
                    action: () => tab.navigator.push(Qt.resolvedUrl("../matches/MatchesScreen.qml"))
                }
            }

            MadeWhenShown {
                shown: controller.hasNotice
                width: parent.width
                sourceComponent: HomeNotice {
                    title: controller.noticeTitle
                    text: controller.noticeText
                }
            }

            HomeStrip {
                objectName: "stripLastWatched"
                visible: controller.lastChannels.count + controller.lastWatched.count > 0
                width: parent.width
                phone: tab.phone
                title: Tr.tr("lastWatched")
                channels: controller.lastChannels
                posters: controller.lastWatched
                removable: true
                onOpened: (kind, row) => tab._open(kind, row, controller.lastWatched)
                onMenuAsked: (kind, row, tile) => tab._askMenu(tile, [{
                    name: "menuRemoveRecent", icon: "remove_circle_outline",
                    label: Tr.tr("removeFromList"),
                    action: () => controller.removeLastWatched(kind, row)
                }])
            }

            HomeStrip {
                objectName: "stripRecentlyAdded"
                visible: controller.recentlyAdded.count > 0
                width: parent.width
                phone: tab.phone
                title: Tr.tr("recentlyAdded")
                posters: controller.recentlyAdded
                onOpened: (kind, row) => tab._open(kind, row, controller.recentlyAdded)
            }
        }
    }
}
