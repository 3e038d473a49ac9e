import QtQuick
import Ombrix

// The logo, the emblem in each palette, the header mark, accent icons and the theme colours.
Column {
    id: brand

    spacing: 12

    Row {
        spacing: 22

        AppLogo {}

        Column {
            spacing: 12
            anchors.verticalCenter: parent.verticalCenter

            Row {
                spacing: 14

                BrandMark {
                    size: 40
                }
                // An unreachable reseller logo falls back to the emblem.
                BrandMark {
                    size: 40
                    brandLogo: "file:///nonexistent/reseller-logo.png"
                }
            }
            Row {
                spacing: 10

                Repeater {
                    model: ["live_tv", "movie", "video_library", "speed", "palette", "support_agent"]

                    GradientIcon {
                        required property string modelData
                        icon: modelData
                        size: 28
                    }
                }
            }
        }
    }

    Row {
        spacing: 12

        Repeater {
            model: Theme.palettes

            Column {
                required property var modelData
                spacing: 2

                Crown {
                    paletteId: modelData.id
                    height: 36
                    width: 48
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Text {
                    textFormat: Text.PlainText
                    text: Tr.lang === "ar" ? modelData.nameAr : modelData.nameEn
                    color: Theme.muted
                    font.pixelSize: 11
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }
        }
    }

    Flow {
        width: brand.width
        spacing: 8

        Repeater {
            model: ["bg", "card", "chip", "fg", "muted", "line", "night", "okGreen", "accent", "accentLight"]

            Column {
                required property string modelData
                spacing: 3

                Rectangle {
                    width: 38
                    height: 26
                    radius: 8
                    color: Theme[modelData]
                    border.width: 1
                    border.color: Theme.line
                }
                Text {
                    textFormat: Text.PlainText
                    text: modelData
                    color: Theme.muted
                    font.pixelSize: 9
                }
            }
        }
    }
}
