import QtQuick
import QtQuick.Controls
import Ombrix

// The connection test: ping, download and upload against the deployment's speed-test host,
// with the running rate, the verdict for streaming and the three results; a second button opens
// an external speed-test site. Leaving the screen stops the test at once.
BgScaffold {
    id: screen
    objectName: "speedTestScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("speedTest")

    readonly property SpeedTest test: controller.test

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    SpeedTestController {
        id: controller
        options: ScreenOptions
        links: LinkOpener
    }

    function leave() {
        controller.stop();
        routes.back();
    }

    // Also when the route goes by other means (the stack replaced).
    StackView.onDeactivating: controller.stop()
    StackView.onActivated: (controller.hostConfigured ? startButton : siteButton).forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true;
            screen.leave();
        }
    }

    Row {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 16
        spacing: 12
        z: 1

        FocusTile {
            objectName: "backButton"
            width: 44
            height: 44
            radius: 22
            flat: true
            color: Theme.chip
            focusScale: 1.1
            action: () => screen.leave()
            Accessible.name: Tr.tr("back")

            MaterialIcon {
                anchors.centerIn: parent
                name: screen.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                color: Theme.fg
            }
        }
        GradientIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: "speed"
            size: 28
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr("speedTest")
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: 70
        contentHeight: Math.max(height, body.height + 32)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            width: Math.min(flick.width - 32, 720)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(16, (flick.height - height) / 2)
            spacing: 18

            Text {
                objectName: "phaseLabel"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.tr(controller.hostConfigured ? controller.labelKey : "speedNoHost")
                color: Theme.current.accentLightText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // Failed: why, under the general line.
            Text {
                objectName: "failureReason"
                textFormat: Text.PlainText
                visible: screen.test.phaseName === "failed" && screen.test.error !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: visible ? Tr.tr(screen.test.error) : ""
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: controller.hostConfigured
                spacing: 10
                // Figures read left to right in both languages.
                LayoutMirroring.enabled: false
                Text {
                    id: bigNumber
                    objectName: "bigNumber"
                    textFormat: Text.PlainText
                    text: controller.bigText
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: 72
                    font.weight: Font.Black
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text + " Mbps"
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.baseline: bigNumber.baseline
                    text: "Mbps"
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                }
            }
            // Indeterminate: a bar sliding along its track while a phase runs.
            Item {
                objectName: "progress"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 260
                height: 4
                visible: screen.test.running
                clip: true
                Accessible.role: Accessible.ProgressBar
                Accessible.name: Tr.tr(controller.labelKey)
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
                }
                Rectangle {
                    id: slider
                    width: 90
                    height: parent.height
                    radius: 2
                    color: Theme.accent
                    NumberAnimation on x {
                        running: screen.test.running
                        from: -90
                        to: 260
                        duration: 1100
                        loops: Animation.Infinite
                    }
                }
            }
            Text {
                objectName: "verdict"
                textFormat: Text.PlainText
                visible: controller.verdictKey !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: visible ? Tr.tr(controller.verdictKey) : ""
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Flow {
                visible: controller.hostConfigured
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 3 * 190 + 2 * spacing)
                spacing: 12
                SpeedStatTile {
                    objectName: "pingTile"
                    labelKey: "ping"
                    icon: "timer"
                    value: controller.pingText
                    unit: "ms"
                }
                SpeedStatTile {
                    objectName: "downloadTile"
                    labelKey: "download"
                    icon: "download"
                    value: controller.downloadText
                    unit: "Mbps"
                }
                SpeedStatTile {
                    objectName: "uploadTile"
                    labelKey: "upload"
                    icon: "upload"
                    value: controller.uploadText
                    unit: "Mbps"
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14

                FocusTile {
                    id: startButton
                    objectName: "startButton"
                    visible: controller.hostConfigured
                    enabled: !screen.test.running
                    opacity: enabled ? 1 : 0.5
                    filled: true
                    radius: 22
                    horizontalPadding: 20
                    verticalPadding: 12
                    action: () => controller.start()
                    Accessible.name: startText.text
                    Row {
                        spacing: 8
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: screen.test.phaseName === "idle" ? "speed" : "refresh"
                            color: startButton.foreground
                            size: 22
                        }
                        Text {
                            id: startText
                            objectName: "startText"
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.tr(screen.test.phaseName === "idle" ? "startTest" : "testAgain")
                            color: startButton.foreground
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }
                }
                FocusTile {
                    id: siteButton
                    objectName: "siteButton"
                    visible: controller.siteName !== ""
                    outlined: true
                    radius: 22
                    horizontalPadding: 20
                    verticalPadding: 12
                    action: () => controller.openSite()
                    Accessible.role: Accessible.Link
                    Accessible.name: controller.siteName
                    Row {
                        spacing: 8
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "open_in_new"
                            color: siteButton.foreground
                            size: 22
                        }
                        Text {
                            objectName: "siteName"
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: controller.siteName
                            color: siteButton.foreground
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.tr("speedHint")
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
}
