import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrix

// The page of one series: its details from the server, "Continue" with the last watched
// episode (or "Play" from the shown season's start), the favourite, the seasons as choices and
// the episodes of the chosen one. Every play hands the whole season to the player.
DetailPage {
    id: screen
    objectName: "seriesDetailScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: detail.title

    // The Series the page was opened with.
    property var series
    property StackView navigator: StackView.view
    readonly property SeriesDetailController controller: detail

    loading: detail.loading
    error: detail.error
    onRetry: detail.retry()

    // A request of the controller: the season's items, the index and the start position.
    function play(request) {
        if (request.items && request.items.length > 0)
            routes.player(request.items, request.index, false, request.start);
    }

    Routes {
        id: routes
        navigator: screen.navigator
    }

    SeriesDetailController {
        id: detail
        session: AccountSession
        translator: Translator
        series: screen.series
    }

    content: DetailLayout {
        id: layout
        objectName: "seriesDetail"
        backdrop: detail.backdrop
        poster: detail.poster
        title: detail.title
        chips: detail.chips
        facts: ({ genre: detail.genre })
        plot: detail.plot

        readonly property bool canContinue: detail.continueLabel !== ""

        // The page in the route stack is the frame around this layout.
        function goBack() {
            screen.goBack();
        }
        readonly property bool canPlay: !canContinue && detail.episodes.count > 0

        function focusMain() {
            if (canContinue)
                continueButton.forceActiveFocus();
            else if (canPlay)
                playButton.forceActiveFocus();
            else
                favoriteButton.forceActiveFocus();
        }

        actions: [
            DetailAction {
                id: continueButton
                objectName: "continueButton"
                visible: layout.canContinue
                filled: true
                icon: "play_arrow"
                label: detail.continueLabel
                action: () => screen.play(detail.continueRequest())
            },
            DetailAction {
                id: playButton
                objectName: "playButton"
                visible: layout.canPlay
                filled: true
                icon: "play_arrow"
                label: Tr.tr("play")
                action: () => screen.play(detail.playRequest())
            },
            DetailAction {
                id: favoriteButton
                objectName: "favoriteButton"
                icon: detail.favorite ? "favorite" : "favorite_border"
                label: Tr.tr(detail.favorite ? "removeFavorite" : "addFavorite")
                checkable: true
                selected: detail.favorite
                action: () => detail.toggleFavorite()
            }
        ]

        below: Component {
            ColumnLayout {
                spacing: 0

                Flow {
                    objectName: "seasonChoices"
                    Layout.fillWidth: true
                    spacing: 10

                    Repeater {
                        model: detail.seasons

                        ChoiceTile {
                            required property int modelData
                            objectName: "season_" + modelData
                            label: Tr.tr("season") + " " + modelData
                            selected: modelData === detail.shownSeason
                            action: () => detail.shownSeason = modelData
                        }
                    }
                }
                Item {
                    Layout.preferredHeight: 16
                }
                Repeater {
                    model: detail.episodes

                    ColumnLayout {
                        id: entry
                        required property int index
                        required property int number
                        required property string title
                        required property string duration
                        required property string plot
                        required property string image
                        required property var progress

                        Layout.fillWidth: true
                        Layout.bottomMargin: 8
                        spacing: 8

                        // The download button beside the episode it fetches.
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10

                            EpisodeRow {
                                objectName: "episode_" + entry.index
                                Layout.fillWidth: true
                                number: entry.number
                                title: entry.title
                                duration: entry.duration
                                plot: entry.plot
                                image: entry.image
                                progress: entry.progress
                                action: () => screen.play(detail.episodeRequest(entry.index))
                            }
                            DownloadButton {
                                objectName: "episodeDownload_" + entry.index
                                Layout.alignment: Qt.AlignVCenter
                                compact: true
                                request: detail.episodeDownload(entry.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
