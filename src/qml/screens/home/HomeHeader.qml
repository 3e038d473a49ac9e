import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrix

// The brand, the greeting with the version, the search entry and the account button.
RowLayout {
    id: header

    property StackView navigator: null
    property bool phone: false
    property string greetingTitle
    property string greetingText
    property string version

    spacing: 12

    BrandMark {
        size: header.phone ? 36 : 48
        brandLogo: PanelSync.brandLogo
    }

    Column {
        Layout.fillWidth: true
        spacing: 2

        Text {
            objectName: "greetingTitle"
            textFormat: Text.PlainText
            width: parent.width
            text: header.greetingTitle
            elide: Text.ElideRight
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: header.phone ? 20 : 28
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "greetingText"
            textFormat: Text.PlainText
            width: parent.width
            text: header.greetingText + "  ·  v" + header.version
            elide: Text.ElideRight
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: header.phone ? 12 : 15
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    FocusTile {
        objectName: "searchEntry"
        Layout.preferredWidth: header.phone ? 260 : 420
        Layout.alignment: Qt.AlignVCenter
        radius: 16
        focusScale: 1.02
        horizontalPadding: 14
        verticalPadding: 11
        Accessible.name: Tr.tr("searchEverything")
        action: () => header.navigator.push(Qt.resolvedUrl("../search/SearchScreen.qml"),
                                            { favoritesMode: false })

        Row {
            spacing: 10
            width: parent.width

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 22
                color: Theme.accent
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32
                text: Tr.tr("searchEverything")
                elide: Text.ElideRight
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }
    }

    AccountButton {
        Layout.alignment: Qt.AlignVCenter
        navigator: header.navigator
    }
}
