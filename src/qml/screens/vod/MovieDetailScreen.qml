import QtQuick
import QtQuick.Controls
import Ombrix

// The page of one movie: its details from the server with the backdrop, the poster, the facts
// and the plot; play or resume from the saved position, start over, and the favourite.
DetailPage {
    id: screen
    objectName: "movieDetailScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: detail.title

    // The VodStream the page was opened with.
    property var movie
    property StackView navigator: StackView.view
    readonly property MovieDetailController controller: detail

    loading: detail.loading
    error: detail.error
    onRetry: detail.retry()

    function play(start) {
        const items = detail.playItems();
        if (items.length > 0)
            routes.player(items, 0, false, start);
    }

    Routes {
        id: routes
        navigator: screen.navigator
    }

    MovieDetailController {
        id: detail
        session: AccountSession
        movie: screen.movie
    }

    content: DetailLayout {
        id: layout
        objectName: "movieDetail"
        backdrop: detail.backdrop
        poster: detail.poster
        title: detail.title
        chips: detail.chips
        facts: ({ genre: detail.genre, director: detail.director, cast: detail.cast })
        plot: detail.plot

        readonly property bool resumable: detail.savedPosition >= 0

        // The page in the route stack is the frame around this layout.
        function goBack() {
            screen.goBack();
        }

        function focusMain() {
            playButton.forceActiveFocus();
        }

        actions: [
            DetailAction {
                id: playButton
                objectName: layout.resumable ? "resumeButton" : "playButton"
                filled: true
                icon: "play_arrow"
                label: layout.resumable ? Tr.tr("resumeFrom") + " " + detail.positionText : Tr.tr("play")
                action: () => screen.play(layout.resumable ? detail.savedPosition : -1)
            },
            DetailAction {
                objectName: "startOverButton"
                visible: layout.resumable
                icon: "replay"
                label: Tr.tr("startOver")
                action: () => screen.play(-1)
            },
            DetailAction {
                objectName: "favoriteButton"
                icon: detail.favorite ? "favorite" : "favorite_border"
                label: Tr.tr(detail.favorite ? "removeFavorite" : "addFavorite")
                checkable: true
                selected: detail.favorite
                action: () => detail.toggleFavorite()
            },
            DownloadButton {
                objectName: "downloadButton"
                request: detail.downloadRequest
            }
        ]
    }
}
