import QtQuick
import QtQuick.Controls
import Ombrix

// The stored accounts: switch to one, delete one, or add another. Also the first route when
// accounts exist but none is current.
BgScaffold {
    id: screen
    objectName: "playlistsScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("playlist")

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    AccountsModel {
        id: accounts
        session: AccountSession
        panelSync: PanelSync
        onSwitched: routes.home()
        // Only the removal of the last account leaves nothing to pick from here.
        onRemoved: (hasCurrent, remaining) => {
            if (!hasCurrent && remaining === 0)
                routes.firstRunLogin();
        }
        Component.onCompleted: applyAssigned()
        onPasswordsUnreadChanged: {
            if (!passwordsUnread && keyringRetry.activeFocus)
                screen._refocus(Math.max(0, currentRow));
        }
    }

    // The focus starts on "Retry" when the keyring could not be read, else on the current
    // account, else on "Add playlist".
    StackView.onActivated: {
        if (accounts.passwordsUnread) {
            keyringRetry.forceActiveFocus();
            return;
        }
        const row = accounts.currentRow >= 0 ? rows.itemAt(accounts.currentRow) : null;
        (row || addTile).forceActiveFocus();
    }

    function _refocus(row) {
        const next = rows.count > 0 ? rows.itemAt(Math.min(row, rows.count - 1)) : null;
        (next || addTile).forceActiveFocus();
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: list.height + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: list
            y: 32
            width: Math.min(720, flick.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Row {
                objectName: "playlistsHeader"
                // As wide as the list, so that the header starts at the list's start edge.
                width: list.width
                spacing: 12
                height: 48

                FocusTile {
                    objectName: "backButton"
                    visible: screen.StackView.view !== null && screen.StackView.view.depth > 1
                    width: 44
                    height: 44
                    radius: 22
                    flat: true
                    color: Theme.chip
                    focusScale: 1.1
                    action: visible ? () => routes.back() : null
                    Accessible.name: Tr.tr("back")
                    anchors.verticalCenter: parent.verticalCenter

                    MaterialIcon {
                        anchors.centerIn: parent
                        // The arrow points to where the screen came from.
                        name: screen.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                        color: Theme.fg
                    }
                }
                GradientIcon {
                    icon: "playlist_play"
                    size: 30
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "playlistsTitle"
                    textFormat: Text.PlainText
                    text: Tr.tr("playlist")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Theme.fg
                    font.pixelSize: 24
                    font.bold: true
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            // Passwords the keyring did not give: said here, with a way to ask again.
            Rectangle {
                objectName: "keyringNotice"
                visible: accounts.passwordsUnread
                width: list.width
                height: Math.max(keyringText.implicitHeight, keyringRetry.height) + 24
                radius: 12
                color: "transparent"
                border.color: Theme.error
                border.width: 1

                MaterialIcon {
                    id: keyringIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock"
                    color: Theme.error
                }
                Text {
                    id: keyringText
                    objectName: "keyringText"
                    textFormat: Text.PlainText
                    anchors.left: keyringIcon.right
                    anchors.leftMargin: 14
                    anchors.right: keyringRetry.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("keyringUnreadable")
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    color: Theme.fg
                    font.pixelSize: 15
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                FocusTile {
                    id: keyringRetry
                    objectName: "keyringRetry"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    filled: true
                    radius: 16
                    horizontalPadding: 22
                    verticalPadding: 10
                    action: () => accounts.readPasswordsAgain()
                    Accessible.name: Tr.tr("retry")
                    Accessible.description: keyringText.text

                    Text {
                        textFormat: Text.PlainText
                        text: Tr.tr("retry")
                        color: keyringRetry.foreground
                        font.pixelSize: 15
                        font.bold: true
                    }
                }
            }

            Repeater {
                id: rows
                model: accounts

                // A removed row that held the focus hands it to the row that took its place,
                // else to the one before, else to "Add playlist".
                onItemRemoved: (index, item) => {
                    let focused = Window.activeFocusItem;
                    while (focused && focused !== item)
                        focused = focused.parent;
                    if (focused)
                        Qt.callLater(screen._refocus, index);
                }

                PlaylistTile {
                    required property int index
                    required property string accountId
                    objectName: "playlist" + index
                    width: list.width
                    action: () => accounts.switchTo(index)
                    onDeleteRequested: accounts.remove(index)
                    onEditRequested: routes.editPlaylist(accountId)
                }
            }

            FocusTile {
                id: addTile
                objectName: "addPlaylist"
                width: list.width
                height: 60
                radius: 12
                outlined: true
                focusScale: 1.02
                action: () => routes.addAccount()
                Accessible.name: Tr.tr("addPlaylist")

                Row {
                    anchors.centerIn: parent
                    spacing: 10

                    MaterialIcon {
                        name: "add"
                        color: Theme.accent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: Tr.tr("addPlaylist")
                        color: Theme.fg
                        font.pixelSize: 16
                        font.bold: true
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
