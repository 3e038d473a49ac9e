import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrix

// One channel: its position in the shown list, its logo, its name and the favourite heart.
FocusScope {
    id: row

    required property int index
    required property string title
    required property string image
    required property int position
    required property bool favorite
    property bool highlighted: false

    signal focused(int row)
    signal activated(int row)
    signal favoriteToggled(int row)
    // The row's menu was opened (only where `removable`): its row and its tile.
    signal menuAsked(int row, Item tile)

    property bool removable: false

    height: tile.implicitHeight

    FocusTile {
        id: tile
        objectName: "channel_" + row.index
        anchors.fill: parent
        focus: true
        radius: 16
        focusScale: 1.02
        horizontalPadding: 10
        verticalPadding: 7
        selected: row.highlighted
        action: () => row.activated(row.index)
        menuAction: row.removable ? () => row.menuAsked(row.index, tile) : null
        Accessible.name: row.position + ", " + row.title
        onFocusChange: hasFocus => {
            if (hasFocus)
                row.focused(row.index);
        }

        RowLayout {
            width: parent.width
            spacing: 12

            Text {
                objectName: "position"
                textFormat: Text.PlainText
                Layout.minimumWidth: 28
                text: row.position
                horizontalAlignment: Text.AlignHCenter
                color: tile.foreground
                font.pixelSize: 15
                font.weight: Font.Black
            }
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 10
                color: Theme.chip

                NetImage {
                    anchors.fill: parent
                    anchors.margins: 4
                    url: row.image
                    fit: "contain"
                    placeholder: "tv"
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: (Browse.directionOf(row.title) === Qt.RightToLeft ? "\u200F" : "\u200E") + row.title
                horizontalAlignment: Text.AlignLeft
                color: tile.foreground
                font.pixelSize: 15
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            // Room for the heart, which lies over the tile's end.
            Item {
                Layout.preferredWidth: heart.width
                Layout.preferredHeight: 1
            }
        }
    }

    FocusTile {
        id: heart
        objectName: "heart_" + row.index
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        flat: true
        color: "transparent"
        focusScale: 1.1
        checkable: true
        Accessible.checked: row.favorite
        action: () => row.favoriteToggled(row.index)
        Accessible.name: Tr.tr(row.favorite ? "removeFavorite" : "addFavorite")
        ToolTip.visible: hovered
        ToolTip.text: Accessible.name

        MaterialIcon {
            anchors.centerIn: parent
            name: row.favorite ? "favorite" : "favorite_border"
            size: 22
            color: row.favorite ? "#E5484D" : (row.highlighted ? tile.foreground : Theme.muted)
        }
    }
}
