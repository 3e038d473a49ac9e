pragma ComponentBehavior: Bound
import QtQuick
import Ombrix

// The browse pieces: a category column in edit mode's reach, posters with and without badge
// and bar, choices, the sort button and the pane states.
Row {
    id: browse

    spacing: 18

    CategoryListModel {
        id: categories
        Component.onCompleted: setItemsFromVariant([
            { id: "all", label: Tr.tr("all"), icon: "apps", count: 1240 },
            { id: "fav", label: Tr.tr("favorites"), icon: "favorite", count: 12 },
            { id: "1", label: "أفلام عربية", count: 320 },
            { id: "2", label: "Action & Adventure", count: 88 },
            { id: "3", label: "2024 - جديد", count: 41 }
        ])
    }

    Rectangle {
        width: 240
        height: 330
        radius: 20
        color: Theme.card

        CategoryList {
            anchors.fill: parent
            anchors.margins: 8
            model: categories
            selectedId: "2"
            resetAvailable: true
        }
    }

    Column {
        spacing: 14

        Row {
            spacing: 14

            Repeater {
                model: [{ title: "Dune", rating: 8.25, progress: 0.4 },
                        { title: "Unrated, unwatched" },
                        { title: "Just started", rating: 6, progress: 0 }]

                PosterCard {
                    required property var modelData
                    width: 110
                    height: 110 / 0.58
                    title: modelData.title
                    rating: modelData.rating
                    progress: modelData.progress
                    action: () => {}
                }
            }
        }
        Row {
            spacing: 10

            ChoiceTile { label: "S1"; selected: true; action: () => {} }
            ChoiceTile { label: "S2"; action: () => {} }
            SortButton { section: "movie" }
        }
        Row {
            spacing: 10

            Repeater {
                model: [{ loading: true }, { error: "invalidLogin" }, { empty: true }]

                Rectangle {
                    required property var modelData
                    width: 180
                    height: 180
                    radius: 14
                    color: Theme.card

                    AsyncView {
                        anchors.fill: parent
                        loading: parent.modelData.loading || false
                        error: parent.modelData.error || ""
                        empty: parent.modelData.empty || false
                    }
                }
            }
        }
    }
}
