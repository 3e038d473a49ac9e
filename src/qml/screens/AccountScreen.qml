import QtQuick
import QtQuick.Controls
import Ombrix

// The current account's subscription: status, trial mark, connections, expiry and days left,
// and the device's MAC and key.
BgScaffold {
    id: screen
    objectName: "accountScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("subscription")

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    AccountSummary {
        id: summary
        session: AccountSession
        panelSync: PanelSync
        Component.onCompleted: refresh()
    }

    FocusTile {
        objectName: "backButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 16
        width: 44
        height: 44
        radius: 22
        flat: true
        color: Theme.chip
        focusScale: 1.1
        action: () => routes.back()
        Accessible.name: Tr.tr("back")

        MaterialIcon {
            anchors.centerIn: parent
            name: screen.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
            color: Theme.fg
        }
    }

    StackView.onActivated: manageButton.forceActiveFocus()

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: 64
        contentHeight: Math.max(height, content.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: Math.min(flick.width - 48, 1060)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (flick.height - height) / 2)
            spacing: 24

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16

                MaterialIcon {
                    name: "account_circle"
                    size: 64
                    color: Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    id: who
                    // The user name and the status line share the start edge.
                    width: Math.max(nameText.implicitWidth, statusRow.implicitWidth)
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        id: nameText
                        objectName: "accountUsername"
                        textFormat: Text.PlainText
                        width: who.width
                        horizontalAlignment: Text.AlignLeft
                        text: summary.username
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.fg
                        font.pixelSize: 26
                        font.bold: true
                    }
                    Row {
                        id: statusRow
                        width: who.width
                        spacing: 10

                        Rectangle {
                            objectName: "statusPill"
                            width: statusText.implicitWidth + 20
                            height: statusText.implicitHeight + 8
                            radius: height / 2
                            color: summary.active ? Theme.current.okPill : Theme.current.badPill

                            Text {
                                id: statusText
                                objectName: "statusText"
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: summary.active ? Tr.tr("active")
                                                     : (summary.hasUserInfo ? summary.status : "-")
                                Accessible.role: Accessible.StaticText
                                Accessible.name: Tr.tr("status") + ": " + text
                                color: summary.active ? Theme.current.okPillText
                                                      : Theme.current.badPillText
                                font.pixelSize: 13
                                font.bold: true
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: summary.trial
                            text: Tr.tr("trial")
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: Theme.current.accentText
                            font.pixelSize: 14
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }

            Column {
                id: stats
                objectName: "stats"
                readonly property var tiles: [
                    { name: "statMaxConnections", icon: "devices", labelKey: "maxConnections",
                      value: summary.hasUserInfo ? String(summary.maxConnections) : "-" },
                    { name: "statActiveConnections", icon: "wifi_tethering",
                      labelKey: "activeConnections",
                      value: summary.hasUserInfo ? String(summary.activeConnections) : "-" },
                    { name: "statExpires", icon: "calendar_today", labelKey: "expires",
                      value: summary.hasExpiry ? Tr.formatDate(summary.expiry) : Tr.tr("unlimited") },
                    { name: "statDaysLeft", icon: "hourglass_bottom", labelKey: "daysLeft",
                      value: Tr.count("days", summary.daysLeft), warn: summary.fewDaysLeft }
                ].slice(0, summary.hasExpiry ? 4 : 3)
                readonly property int fit: Math.max(1, Math.floor((width + spacing) / (250 + spacing)))
                // Rows as even as they can be, each centred: four tiles where three fit make
                // two rows of two.
                readonly property int lines: Math.ceil(tiles.length / fit)
                readonly property int perLine: Math.ceil(tiles.length / lines)
                width: parent.width
                spacing: 14

                Repeater {
                    model: stats.lines

                    Row {
                        required property int index
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: stats.spacing

                        Repeater {
                            model: stats.tiles.slice(index * stats.perLine, (index + 1) * stats.perLine)

                            StatTile {
                                required property var modelData
                                objectName: modelData.name
                                icon: modelData.icon
                                labelKey: modelData.labelKey
                                value: modelData.value
                                valueColor: modelData.warn ? Theme.current.statWarning : undefined
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "deviceLine"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: "MAC: " + summary.mac + "    Key: " + summary.key
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.current.accentLightText
                font.pixelSize: 15
                LayoutMirroring.enabled: false
            }

            FocusTile {
                id: manageButton
                objectName: "managePlaylists"
                anchors.horizontalCenter: parent.horizontalCenter
                width: manageRow.implicitWidth + 40
                height: 48
                radius: 24
                outlined: true
                action: () => routes.playlists()
                Accessible.name: Tr.tr("managePlaylists")

                Row {
                    id: manageRow
                    anchors.centerIn: parent
                    spacing: 10

                    MaterialIcon {
                        name: "playlist_play"
                        color: Theme.accent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: Tr.tr("managePlaylists")
                        color: Theme.fg
                        font.pixelSize: 15
                        font.bold: true
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
