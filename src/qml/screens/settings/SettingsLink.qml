import QtQuick
import QtQuick.Layouts
import Ombrix

// A row that opens another screen: its icon, its title and a chevron towards the end.
FocusTile {
    id: link

    property string icon
    property string titleKey

    width: parent ? parent.width : implicitWidth
    height: 54
    color: Theme.chip
    flat: true
    focusScale: 1.02
    horizontalPadding: 14
    Accessible.role: Accessible.Link
    Accessible.name: Tr.tr(titleKey)

    RowLayout {
        anchors.fill: parent
        spacing: 12
        MaterialIcon {
            name: link.icon
            color: Theme.accent
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Tr.tr(link.titleKey)
            color: link.foreground
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
        }
        MaterialIcon {
            name: link.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
            color: Theme.muted
        }
    }
}
