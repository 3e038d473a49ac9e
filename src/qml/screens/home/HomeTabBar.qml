import QtQuick
import Ombrix

// The floating pill of section tiles: the current one shows its icon and name on the light
// accent, the others only their icon.
Item {
    id: bar

    property var ids: []
    property int current: 0
    property bool phone: false

    signal chosen(string id)

    readonly property var _icons: ({ home: "home", live: "live_tv", movie: "movie",
                                     series: "video_library", downloads: "download",
                                     settings: "settings" })
    readonly property var _labels: ({ home: "home", live: "live", movie: "movies",
                                      series: "series", downloads: "downloads",
                                      settings: "settings" })

    implicitWidth: pill.width
    implicitHeight: pill.height
    width: implicitWidth
    height: implicitHeight

    SoftGlow {
        anchors.fill: pill
        glowRadius: 10
        radius: pill.radius
        color: "#55000000"
    }

    Rectangle {
        id: pill
        // Dark in both appearances, so the bar floats over any page.
        color: "#1C1F26"
        radius: 30
        width: tiles.implicitWidth + 12
        height: tiles.implicitHeight + 12

        Row {
            id: tiles
            anchors.centerIn: parent
            spacing: 2

            Repeater {
                model: bar.ids

                FocusTile {
                    id: tile
                    required property int index
                    required property string modelData
                    readonly property bool isCurrent: index === bar.current

                    objectName: "tab_" + modelData
                    radius: 24
                    focusScale: 1.08
                    flat: true
                    // Light accent on the dark pill in both appearances, so not the
                    // tile's own selected look.
                    checkable: true
                    Accessible.checked: isCurrent
                    color: isCurrent ? Theme.accentLight : "transparent"
                    horizontalPadding: bar.phone && !isCurrent ? 13 : 16
                    verticalPadding: bar.phone ? 8 : 10
                    Accessible.name: Tr.tr(bar._labels[modelData])
                    action: () => bar.chosen(tile.modelData)

                    Row {
                        spacing: 6

                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: bar._icons[tile.modelData]
                            size: bar.phone ? 20 : 24
                            color: tile.isCurrent ? "#1C1F26" : "#B9BDC7"
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            visible: tile.isCurrent
                            text: Tr.tr(bar._labels[tile.modelData])
                            color: "#1C1F26"
                            font.family: Theme.fontFamily
                            font.bold: true
                            font.pixelSize: bar.phone ? 14 : 16
                        }
                    }
                }
            }
        }
    }
}
