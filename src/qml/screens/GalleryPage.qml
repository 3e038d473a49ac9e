import QtQuick
import Ombrix

// Developer view (ombrix --gallery): every presentation control in each of its states, in the
// language, appearance and palette in force, all switchable from the first row.
BgScaffold {
    id: page
    objectName: "galleryPage"

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: columns.height + 48
        clip: true

        Row {
            id: columns
            anchors.left: parent.left
            anchors.leftMargin: 24
            y: 20
            spacing: 28

            Column {
                width: 6 * 112 + 5 * 14
                spacing: 18

                Row {
                    spacing: 14

                    BrandMark {
                        size: 34
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: "Gallery · " + Tr.tr("settings")
                        color: Theme.fg
                        font.pixelSize: 24
                        font.weight: Font.Black
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                GalleryControls {
                    width: parent.width
                }
                GallerySection {
                    title: "FocusTile"
                    width: parent.width

                    GalleryTiles {}
                }
                GallerySection {
                    title: "TvTextField"
                    width: parent.width

                    GalleryFields {
                        width: parent.width
                    }
                }
                GallerySection {
                    title: "CategoryList · PosterCard · ChoiceTile · SortButton · AsyncView"
                    width: parent.width

                    GalleryBrowse {}
                }
            }

            Column {
                width: page.width - 6 * 112 - 5 * 14 - 24 * 2 - 28
                spacing: 18

                GallerySection {
                    title: "AppLogo · Crown · BrandMark · GradientIcon"
                    width: parent.width

                    GalleryBrand {
                        width: parent.width
                    }
                }
                GallerySection {
                    // The current account's first channel, or the card without a guide.
                    title: "EpgCard"
                    width: parent.width

                    EpgCard {
                        width: Math.min(parent.width, 420)
                        streamId: "1"
                        count: 3
                    }
                }
                GallerySection {
                    title: "Tr"
                    width: parent.width

                    GalleryTexts {
                        width: parent.width
                    }
                }
            }
        }
    }
}
