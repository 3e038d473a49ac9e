import QtQuick
import Ombrix

// The content of the account menu, top to bottom: the current account's header, the stored
// accounts, and the entries. It only tells which entry was chosen.
Column {
    id: card

    required property AccountSummary summary
    required property AccountsModel accounts
    readonly property alias rows: rows
    readonly property alias addEntry: addEntry

    signal pickCurrent()
    signal pick(int row)
    signal addPlaylist()
    signal managePlaylists()
    signal subscription()
    signal reload()

    topPadding: 16
    bottomPadding: 12
    spacing: 4

    component Entry: FocusTile {
        id: entry
        property string icon
        property string textKey
        width: card.width - 16
        anchors.horizontalCenter: parent.horizontalCenter
        height: 46
        radius: 12
        flat: true
        color: "transparent"
        focusScale: 1.02
        Accessible.role: Accessible.MenuItem
        Accessible.name: Tr.tr(entry.textKey)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 12
            spacing: 12

            MaterialIcon {
                name: entry.icon
                size: 22
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: Tr.tr(entry.textKey)
                color: Theme.fg
                font.pixelSize: 15
                font.bold: true
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    component Section: Text {
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // Full width with even padding: the label starts at the start edge in either direction.
        width: card.width
        leftPadding: 20
        rightPadding: 20
        horizontalAlignment: Text.AlignLeft
        color: Theme.muted
        font.pixelSize: 12
        topPadding: 6
        bottomPadding: 2
    }

    // Header: the current account and its expiry.
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        width: card.width - 40
        spacing: 12
        bottomPadding: 10

        Rectangle {
            width: 44
            height: 44
            radius: 22
            color: Theme.night

            MaterialIcon {
                anchors.centerIn: parent
                name: "person"
                color: Theme.accentLight
            }
        }
        Column {
            width: parent.width - 56
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "menuUsername"
                textFormat: Text.PlainText
                width: parent.width
                text: card.summary.username
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                // Start-aligned in either direction, whatever the script of the text.
                horizontalAlignment: Text.AlignLeft
                color: Theme.fg
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "menuExpiry"
                textFormat: Text.PlainText
                width: parent.width
                text: Tr.tr("expires") + ": " + (card.summary.hasExpiry
                                                  ? Tr.formatDate(card.summary.expiry)
                                                  : Tr.tr("unlimited"))
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                horizontalAlignment: Text.AlignLeft
                color: Theme.muted
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        width: card.width
        height: 1
        color: Theme.line
    }

    Section {
        objectName: "menuSectionPlaylist"
        text: Tr.tr("playlist")
    }

    Repeater {
        id: rows
        model: card.accounts

        FocusTile {
            id: row
            required property int index
            required property string name
            required property bool current
            objectName: "menuAccount" + index
            width: card.width - 16
            anchors.horizontalCenter: parent.horizontalCenter
            height: 46
            radius: 12
            flat: true
            color: current ? Theme.chip : "transparent"
            focusScale: 1.02
            action: () => row.current ? card.pickCurrent() : card.pick(row.index)
            Accessible.role: Accessible.MenuItem
            Accessible.name: row.name
            Accessible.checkable: true
            Accessible.checked: row.current

            Row {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                Rectangle {
                    width: 10
                    height: 10
                    radius: 5
                    color: row.current ? Theme.okGreen : Theme.line
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, parent.width - 22 - (activeLabel.visible ? activeLabel.implicitWidth + 12 : 0))
                    text: row.name
                    color: Theme.fg
                    font.pixelSize: 15
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: activeLabel
                    textFormat: Text.PlainText
                    visible: row.current
                    text: Tr.tr("active")
                    color: Theme.muted
                    font.pixelSize: 13
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Entry {
        id: addEntry
        objectName: "menuAdd"
        icon: "add"
        textKey: "addPlaylist"
        action: () => card.addPlaylist()
    }
    Entry {
        objectName: "menuManage"
        icon: "playlist_play"
        textKey: "managePlaylists"
        action: () => card.managePlaylists()
    }

    Section {
        objectName: "menuSectionAccount"
        text: Tr.tr("account")
    }

    Entry {
        objectName: "menuSubscription"
        icon: "badge"
        textKey: "subscription"
        action: () => card.subscription()
    }
    Entry {
        objectName: "menuReload"
        icon: "refresh"
        textKey: "reload"
        action: () => card.reload()
    }
}
