import QtQuick
import QtQuick.Controls
import Ombrix
import Ombrix.Services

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
        appState: AppState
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
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        text: summary.username
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.fg
                        font.pixelSize: 26
                        font.bold: true
                        LayoutMirroring.enabled: false
                    }
                    Row {
                        spacing: 10

                        Rectangle {
                            objectName: "statusPill"
                            readonly property color tone: summary.active ? "#2E8B57" : "#D64545"
                            width: statusText.implicitWidth + 20
                            height: statusText.implicitHeight + 8
                            radius: height / 2
                            color: Qt.rgba(tone.r, tone.g, tone.b, 0.25)

                            Text {
                                id: statusText
                                objectName: "statusText"
                                anchors.centerIn: parent
                                text: summary.active ? Tr.tr("active")
                                                     : (summary.hasUserInfo ? summary.status : "-")
                                Accessible.role: Accessible.StaticText
                                Accessible.name: Tr.tr("status") + ": " + text
                                color: summary.active ? "#8FE3B0" : "#FF9C9C"
                                font.pixelSize: 13
                                font.bold: true
                            }
                        }
                        Text {
                            visible: summary.trial
                            text: Tr.tr("trial")
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: Theme.accent
                            font.pixelSize: 14
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }

            Flow {
                id: stats
                // As many tiles per row as fit, the rows centred.
                readonly property int shown: daysTile.visible ? 4 : 3
                readonly property int perRow: Math.max(1, Math.min(shown, Math.floor((parent.width + spacing) / (250 + spacing))))
                width: perRow * 250 + (perRow - 1) * spacing
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14

                StatTile {
                    objectName: "statMaxConnections"
                    icon: "devices"
                    labelKey: "maxConnections"
                    value: summary.hasUserInfo ? String(summary.maxConnections) : "-"
                }
                StatTile {
                    objectName: "statActiveConnections"
                    icon: "wifi_tethering"
                    labelKey: "activeConnections"
                    value: summary.hasUserInfo ? String(summary.activeConnections) : "-"
                }
                StatTile {
                    objectName: "statExpires"
                    icon: "calendar_today"
                    labelKey: "expires"
                    value: summary.hasExpiry ? Tr.formatDate(summary.expiry) : Tr.tr("unlimited")
                }
                StatTile {
                    id: daysTile
                    objectName: "statDaysLeft"
                    visible: summary.hasExpiry
                    icon: "hourglass_bottom"
                    labelKey: "daysLeft"
                    value: summary.daysLeft + " " + Tr.tr("days")
                    valueColor: summary.fewDaysLeft ? "orange" : undefined
                }
            }

            Text {
                objectName: "deviceLine"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "MAC: " + summary.mac + "    Key: " + summary.key
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.accentLight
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
