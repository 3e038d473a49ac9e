import QtQuick
import Ombrix

// A movie or series tile: the poster with its rating badge and watched bar, the title under it.
FocusTile {
    id: card

    property string title
    property string image
    // A number above 0 shows the badge; anything else (none, 0, undefined) shows none.
    property var rating: undefined
    // The watched fraction; a number, even 0, shows the bar.
    property var progress: undefined
    // What lies behind the card: it rounds the picture's corners (see below).
    property color surfaceColor: Theme.bg
    // How long the picture's address must stay before it is fetched (NetImage.loadDelay).
    property int pictureDelay: 0
    readonly property bool _phone: Browse.isPhone(card.Window.width, card.Window.height)
    readonly property bool badgeShown: typeof rating === "number" && rating > 0
    readonly property bool progressShown: typeof progress === "number" && !isNaN(progress)

    radius: 14
    color: "transparent"
    flat: true
    focusScale: 1.05
    Accessible.name: badgeShown ? title + ", " + rating.toFixed(1) : title

    Item {
        anchors.fill: parent

        Item {
            id: picture
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: caption.top
            anchors.bottomMargin: 6

            NetImage {
                anchors.fill: parent
                url: card.image
                loadDelay: card.pictureDelay
                fit: "cover"
                placeholder: "movie"
            }

            Rectangle {
                objectName: "ratingBadge"
                visible: card.badgeShown
                anchors.top: parent.top
                anchors.topMargin: 6
                anchors.right: parent.right
                anchors.rightMargin: 6
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.94)
                width: badgeRow.implicitWidth + 14
                height: badgeRow.implicitHeight + 2

                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 2
                    // A number reads left to right in both languages.
                    LayoutMirroring.enabled: false

                    MaterialIcon {
                        name: "star"
                        size: 13
                        color: "#B26A00"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "ratingText"
                        textFormat: Text.PlainText
                        text: card.badgeShown ? card.rating.toFixed(1) : ""
                        color: "#1A1A1A"
                        font.pixelSize: 11
                        font.bold: true
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            ProgressBar {
                objectName: "progressBar"
                visible: card.progressShown
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                value: card.progressShown ? card.progress : 0
            }
        }

        // Rounds the picture by covering its corners in the surface colour: a mask would render
        // every card off screen, which a grid scrolling thousands of posters cannot afford.
        // 6 reaches past the corner's tip (14 × √2 − 14).
        Rectangle {
            anchors.fill: picture
            anchors.margins: -6
            radius: 14 + 6
            color: "transparent"
            border.width: 6
            border.color: card.surfaceColor
        }

        Text {
            id: caption
            textFormat: Text.PlainText
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            anchors.bottomMargin: 2
            // One height whatever the script, so Arabic and Latin posters line up in a row.
            height: Math.ceil(font.pixelSize * 1.6)
            verticalAlignment: Text.AlignVCenter
            text: card.title
            color: card.foreground
            font.pixelSize: card._phone ? 12 : 14
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
