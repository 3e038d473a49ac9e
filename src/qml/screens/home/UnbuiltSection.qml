import QtQuick
import QtQuick.Controls
import Ombrix

// A section whose screen this version does not have yet: its title and a plain statement,
// never a fake list.
Item {
    id: section

    property string sectionId
    property StackView navigator: null
    property bool phone: false

    readonly property var _labels: ({ live: "live", movie: "movies", series: "series",
                                      downloads: "downloads", settings: "settings" })

    function focusInitial() {
        accountButton.forceActiveFocus();
    }

    Row {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.leftMargin: section.phone ? 14 : 24
        anchors.rightMargin: section.phone ? 14 : 24
        spacing: 10

        BrandMark {
            anchors.verticalCenter: parent.verticalCenter
            size: section.phone ? 30 : 40
            brandLogo: PanelSync.brandLogo
        }
        Text {
            objectName: "sectionTitle"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr(section._labels[section.sectionId] || section.sectionId)
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: section.phone ? 20 : 26
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    AccountButton {
        id: accountButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: section.phone ? 14 : 24
        navigator: section.navigator
    }

    Text {
        objectName: "notYetAvailable"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - 64
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.tr("notYetAvailable")
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 18
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
