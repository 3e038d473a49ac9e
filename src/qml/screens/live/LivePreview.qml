import QtQuick
import QtQuick.Layouts
import Ombrix

// The preview of a channel: a large card with its logo, the LIVE badge and its name, which
// plays it full screen, and under it the channel's short TV guide.
FocusScope {
    id: preview

    // "id", "name", "logo" of the channel, or empty.
    property var channel: ({})
    property bool phone: false
    property var action: null
    // Opens the channel's programme list.
    property var openProgrammes: null
    readonly property string streamId: channel.id || ""

    ColumnLayout {
        anchors.fill: parent
        spacing: preview.phone ? 8 : 12

        FocusTile {
            id: card
            objectName: "previewCard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 22
            color: Theme.night
            focusScale: 1.02
            action: preview.action
            Accessible.name: (preview.channel.name || "") + ", " + Tr.tr("pressToWatch")

            Item {
                width: card.width
                height: card.height

                NetImage {
                    anchors.fill: parent
                    anchors.margins: 40
                    anchors.bottomMargin: 40 + caption.height
                    url: preview.channel.logo || ""
                    fit: "contain"
                    placeholder: "live_tv"
                }
                Rectangle {
                    objectName: "liveBadge"
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.margins: 14
                    width: badge.implicitWidth + 16
                    height: badge.implicitHeight + 6
                    radius: 6
                    // White on this red reaches 5:1.
                    color: "#D32F2F"

                    Text {
                        id: badge
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: Tr.tr("live_badge")
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.Black
                    }
                }
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "play_circle"
                    size: 56
                    color: "white"
                    opacity: 0.85
                }
                Rectangle {
                    id: caption
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: captionText.implicitHeight + 28
                    radius: 22
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0.75) }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.9) }
                    }

                    Column {
                        id: captionText
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 16
                        spacing: 4

                        Text {
                            objectName: "previewName"
                            textFormat: Text.PlainText
                            width: parent.width
                            text: preview.channel.name || ""
                            horizontalAlignment: Text.AlignLeft
                            color: "white"
                            font.pixelSize: 20
                            font.weight: Font.Black
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: Tr.tr("pressToWatch")
                            horizontalAlignment: Text.AlignLeft
                            color: "#E6E6E6"
                            font.pixelSize: 13
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        EpgCard {
            id: guide
            objectName: "liveGuide"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(implicitHeight, preview.phone ? 120 : 230)
            clip: true
            streamId: preview.streamId
            count: preview.phone ? 1 : 3
            archived: preview.channel.archived || false
            open: preview.streamId !== "" ? preview.openProgrammes : null
        }
    }
}
