import QtQuick
import Ombrix

// Every look of the focus tile: plain, outlined, selected, flat, gradient, transparent, inert,
// disabled and round, each at rest and with the focus ring.
Grid {
    id: grid

    columns: 6
    spacing: 14

    component Sample: Column {
        id: sample

        property string caption
        property string textKey: "play"
        property string icon: "play_arrow"
        property bool outlined
        property bool selected
        property bool flat
        property bool focusShown
        property bool inert
        property bool disabled
        property var color: undefined
        property Gradient gradient: null
        property real radius: 14

        spacing: 6

        FocusTile {
            id: tile
            width: 112
            height: 54
            radius: sample.radius
            outlined: sample.outlined
            selected: sample.selected
            flat: sample.flat
            color: sample.color
            gradient: sample.gradient
            previewFocus: sample.focusShown
            enabled: !sample.disabled
            opacity: sample.disabled ? 0.45 : 1
            action: sample.inert ? null : () => {}

            Row {
                anchors.centerIn: parent
                spacing: 6

                MaterialIcon {
                    name: sample.icon
                    size: 20
                    color: sample.gradient ? "white" : tile.selected ? tile.foreground : Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    textFormat: Text.PlainText
                    text: Tr.tr(sample.textKey)
                    color: sample.gradient ? "white" : tile.foreground
                    font.pixelSize: 14
                    font.bold: true
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            text: sample.caption
            color: Theme.muted
            font.pixelSize: 11
            width: tile.width
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Gradient {
        id: whatsApp
        GradientStop { position: 0; color: "#25D366" }
        GradientStop { position: 1; color: Qt.rgba(0x25 / 255 * 0.65, 0xD3 / 255 * 0.65, 0x66 / 255 * 0.65, 1) }
    }

    Sample { caption: "card" }
    Sample { caption: "card · focus"; focusShown: true }
    Sample { caption: "outlined"; outlined: true; textKey: "cancel"; icon: "close" }
    Sample { caption: "outlined · focus"; outlined: true; focusShown: true; textKey: "cancel"; icon: "close" }
    Sample { caption: "selected"; selected: true; textKey: "size_1"; icon: "check" }
    Sample { caption: "selected · focus"; selected: true; focusShown: true; textKey: "size_1"; icon: "check" }
    Sample { caption: "flat chip"; flat: true; color: Theme.chip; textKey: "all"; icon: "apps" }
    Sample { caption: "flat · focus"; flat: true; color: Theme.chip; focusShown: true; textKey: "all"; icon: "apps" }
    Sample { caption: "gradient"; gradient: whatsApp; textKey: "contactWhatsApp"; icon: "chat" }
    Sample { caption: "gradient · focus"; gradient: whatsApp; focusShown: true; textKey: "contactWhatsApp"; icon: "chat" }
    Sample { caption: "transparent"; color: "transparent"; textKey: "retry"; icon: "refresh" }
    Sample { caption: "transparent · focus"; color: "transparent"; focusShown: true; textKey: "retry"; icon: "refresh" }
    Sample { caption: "inert"; inert: true; textKey: "hidden"; icon: "block" }
    Sample { caption: "disabled"; disabled: true; textKey: "downloadAction"; icon: "download" }
}
