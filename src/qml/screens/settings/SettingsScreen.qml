import QtQuick
import QtQuick.Controls
import Ombrix

// The settings section of home: language, look, player preferences, the links to the hidden
// categories and the speed test, the support chat, and the device's MAC and version. Every
// choice goes straight to Settings, which stores it; the marks follow Settings.
Item {
    id: screen
    objectName: "settingsScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("settings")

    property StackView navigator: null
    property bool phone: false
    readonly property bool twoColumns: width > 760
    readonly property string supportNumber: PanelSync.supportNumber
    readonly property bool supportOffered: SupportChat.offered(supportNumber)

    function focusInitial() {
        const tile = screen._find(layout.item, "choice_language_ar");
        if (tile)
            tile.forceActiveFocus();
        else
            accountButton.forceActiveFocus();
    }
    function _find(item, name) {
        if (!item)
            return null;
        if (item.objectName === name)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = _find(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }

    Routes {
        id: routes
        navigator: screen.navigator
    }

    Flickable {
        id: flick
        anchors.fill: parent
        // Clear of home's section bar.
        anchors.bottomMargin: 76
        contentHeight: page.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: page
            x: screen.phone ? 14 : 24
            y: 8
            width: flick.width - 2 * x
            spacing: 18

            Item {
                id: header
                width: parent.width
                height: Math.max(titles.height, accountButton.height)

                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    BrandMark {
                        anchors.verticalCenter: parent.verticalCenter
                        size: screen.phone ? 34 : 44
                        brandLogo: PanelSync.brandLogo
                    }
                    Column {
                        id: titles
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            anchors.left: parent.left
                            objectName: "settingsTitle"
                            text: Tr.tr("settings")
                            color: Theme.fg
                            font.family: Theme.fontFamily
                            font.pixelSize: screen.phone ? 22 : 28
                            font.weight: Font.Black
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.left: parent.left
                            objectName: "identityLine"
                            // Identifiers read left to right in both languages.
                            text: "\u200EMAC: " + PanelSync.mac + "   •   " + Tr.tr("version") + " "
                                  + SettingsChoices.version
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
                AccountButton {
                    id: accountButton
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    navigator: screen.navigator
                }
            }

            Loader {
                id: layout
                width: parent.width
                sourceComponent: screen.twoColumns ? twoColumnLayout : oneColumnLayout
            }
        }
    }

    Component {
        id: oneColumnLayout
        Column {
            spacing: 16
            Loader { width: parent.width; sourceComponent: appearanceCard }
            Loader { width: parent.width; sourceComponent: playerCard }
            Loader { width: parent.width; sourceComponent: contentCard }
            Loader { width: parent.width; sourceComponent: supportCard; active: screen.supportOffered }
        }
    }
    Component {
        id: twoColumnLayout
        Item {
            id: two
            readonly property real columnWidth: (width - 16) / 2
            height: Math.max(start.height, end.height)
            Column {
                id: start
                anchors.left: parent.left
                width: two.columnWidth
                spacing: 16
                Loader { width: parent.width; sourceComponent: appearanceCard }
                Loader { width: parent.width; sourceComponent: contentCard }
            }
            Column {
                id: end
                objectName: "endColumn"
                anchors.right: parent.right
                width: two.columnWidth
                spacing: 16
                Loader { width: parent.width; sourceComponent: playerCard }
                Loader { width: parent.width; sourceComponent: supportCard; active: screen.supportOffered }
            }
        }
    }

    Component {
        id: appearanceCard
        SettingsCard {
            objectName: "appearanceCard"
            icon: "palette"
            titleKey: "appearance"
            SettingsChoiceGroup { width: parent.width; groupId: "language" }
            SettingsChoiceGroup { width: parent.width; groupId: "appearance" }
            ThemeSwatches { width: parent.width }
        }
    }
    Component {
        id: playerCard
        SettingsCard {
            objectName: "playerCard"
            icon: "play_circle"
            titleKey: "playerSection"
            SettingsChoiceGroup { width: parent.width; groupId: "liveFormat" }
            SettingsChoiceGroup { width: parent.width; groupId: "decoder" }
            SettingsChoiceGroup { width: parent.width; groupId: "audioLang" }
            SettingsChoiceGroup { width: parent.width; groupId: "subLang" }
            Column {
                width: parent.width
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: Tr.tr("subtitleSize")
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                }
                SubtitleSizePicker { width: parent.width }
            }
            RecordingMargins { width: parent.width }
        }
    }
    Component {
        id: contentCard
        SettingsCard {
            objectName: "contentCard"
            icon: "tune"
            titleKey: "content"
            SettingsLink {
                objectName: "hidePackagesLink"
                icon: "visibility_off"
                titleKey: "hidePackages"
                action: () => routes.hiddenCategories()
            }
            SettingsLink {
                objectName: "parentalControlLink"
                icon: "lock"
                titleKey: "parentalControl"
                action: () => routes.parentalControl()
            }
            SettingsLink {
                objectName: "speedTestLink"
                icon: "speed"
                titleKey: "speedTest"
                action: () => routes.speedTest()
            }
        }
    }
    Component {
        id: supportCard
        SettingsCard {
            objectName: "supportCard"
            icon: "support_agent"
            titleKey: "support"
            WhatsAppButton {
                anchors.left: parent.left
                number: screen.supportNumber
            }
        }
    }
}
