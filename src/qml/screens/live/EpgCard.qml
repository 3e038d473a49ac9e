import QtQuick
import QtQuick.Layouts
import Ombrix

// The TV guide beside a live channel: what is on now, how far it has got, and what comes next.
// It follows the clock only while visible.
Rectangle {
    id: card

    property string streamId
    // How many coming programmes to list after the current one.
    property int count: 1
    // The channel keeps an archive: what it shows can be watched again once it has ended.
    property bool archived: false
    // Opens the channel's programme list; without one the card is not selectable.
    property var open: null
    readonly property bool openable: typeof open === "function"

    readonly property var _now: controller.now

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 2 * 12
    radius: 18
    color: Theme.card
    border.width: activeFocus && InputMode.keyboard ? 3 : 1
    border.color: activeFocus && InputMode.keyboard ? Theme.accent : Theme.line
    activeFocusOnTab: openable

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("epgTitle")
    Accessible.focusable: openable
    Accessible.focused: activeFocus
    Accessible.onPressAction: if (openable) open()

    Keys.onPressed: event => {
        if (openable && ActivationKeys.isActivation(event.key)) {
            event.accepted = true;
            open();
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: card.openable
        cursorShape: Qt.PointingHandCursor
        onClicked: card.open()
    }

    component Badge: Rectangle {
        property alias text: label.text

        implicitWidth: label.implicitWidth + 2 * 8
        implicitHeight: label.implicitHeight + 2 * 1
        radius: 8

        Text {
            id: label
            textFormat: Text.PlainText
            anchors.centerIn: parent
            color: "#1D1B16"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Black
        }
    }

    EpgCardController {
        id: controller
        objectName: "epgController"
        session: AccountSession
        streamId: card.streamId
        count: card.count
        shown: card.visible
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        spacing: 10

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            MaterialIcon {
                name: "event"
                size: 18
                color: Theme.accent
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: Tr.tr("epgTitle")
                elide: Text.ElideRight
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
            // The way into the channel's whole day.
            Row {
                objectName: "epgProgrammes"
                visible: card.openable
                spacing: 2
                Accessible.role: Accessible.Button
                Accessible.name: Tr.tr("programmes")
                Accessible.onPressAction: card.open()

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: Tr.tr("programmes")
                    color: Theme.current.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
                    size: 18
                    color: Theme.current.accentText
                }
            }
        }

        Item {
            id: pending
            objectName: "epgLoading"
            visible: controller.loading
            Layout.fillWidth: true
            implicitHeight: 3
            clip: true

            Rectangle {
                width: pending.width / 3
                height: pending.height
                radius: 1.5
                color: Theme.accent

                NumberAnimation on x {
                    running: pending.visible
                    loops: Animation.Infinite
                    from: -pending.width / 3
                    to: pending.width
                    duration: 1200
                }
            }
        }

        Text {
            objectName: "epgNone"
            textFormat: Text.PlainText
            visible: controller.empty
            Layout.fillWidth: true
            text: Tr.tr("epgNone")
            wrapMode: Text.WordWrap
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        ColumnLayout {
            id: nowRow
            objectName: "epgNowRow"
            visible: card._now !== null
            Layout.fillWidth: true
            spacing: 6

            readonly property string times: (card._now?.start ?? "") + " - " + (card._now?.stop ?? "")

            Accessible.role: Accessible.StaticText
            Accessible.name: Tr.tr("epgNow") + ", " + (card._now?.title ?? "") + ", " + times +
                             (card.archived ? ", " + Tr.tr("catchupMark") : "")

            RowLayout {
                spacing: 8
                Layout.fillWidth: true

                Badge {
                    text: Tr.tr("epgNow")
                    color: Theme.accent
                }
                Text {
                    objectName: "epgNowTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card._now?.title ?? ""
                    // Titles start on the interface's side whatever their script.
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                }
                CatchupMark {
                    visible: card.archived
                }
                Text {
                    textFormat: Text.PlainText
                    // The mark keeps "start - stop" in reading order inside right-to-left text.
                    text: "\u200E" + nowRow.times
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 5
                radius: 3
                color: Theme.chip

                Rectangle {
                    objectName: "epgProgress"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: parent.width * Math.max(0, Math.min(1, card._now?.progress ?? 0))
                    radius: 3
                    color: "#FB923C"
                }
            }
        }

        Repeater {
            model: controller.next

            delegate: RowLayout {
                id: row


                required property var modelData

                objectName: "epgNext"
                Layout.fillWidth: true
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: row.modelData.start + ", " + row.modelData.title +
                                 (card.archived ? ", " + Tr.tr("catchupMark") : "")

                Text {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 54
                    text: row.modelData.start
                    // Mirrored with the layout: right-aligned in a right-to-left interface.
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.dark ? Theme.accentLight : Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.modelData.title
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                CatchupMark {
                    visible: card.archived
                }
            }
        }
    }
}
