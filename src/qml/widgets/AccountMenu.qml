import QtQuick
import QtQuick.Controls
import Ombrix

// The account menu: a card that drops from the top-end corner with the current account, every
// stored account to switch to, and the ways to add, manage, inspect and reload.
Popup {
    id: menu
    objectName: "accountMenu"

    property StackView navigator: null
    readonly property bool fromLeft: Tr.lang === "ar"

    // An entry opened another screen: the focus belongs to that screen now.
    property bool navigated: false

    // `reload` finished (with or without success).
    signal reloaded()

    onAboutToShow: navigated = false

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: Math.min(380, parent ? parent.width - 40 : 380)
    height: Math.min(card.implicitHeight, (parent ? parent.height : 760) - 90)
    x: parent ? (fromLeft ? 20 : parent.width - width - 20) : 0
    y: 58
    transformOrigin: fromLeft ? Item.TopLeft : Item.TopRight

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160 }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 160; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }

    onOpened: {
        const row = accounts.currentRow;
        const item = row >= 0 ? rows.itemAt(row) : null;
        if (item)
            item.forceActiveFocus();
        else if (addEntry)
            addEntry.forceActiveFocus();
    }

    Routes {
        id: routes
        navigator: menu.navigator
    }

    AccountsModel {
        id: accounts
        session: AccountSession
        panelSync: PanelSync
        onSwitched: routes.home()
    }

    AccountSummary {
        id: summary
        session: AccountSession
        panelSync: PanelSync
        onReloaded: menu.reloaded()
    }

    // Closes the menu, then shows the next screen above the current one.
    function _open(route) {
        navigated = true;
        close();
        route();
    }

    background: Item {
        SoftGlow {
            anchors.fill: cardBackground
            glowRadius: 14
            radius: 24
            color: Theme.shadow
        }
        Rectangle {
            id: cardBackground
            anchors.fill: parent
            radius: 24
            color: Theme.card
        }
    }

    contentItem: RemoteKeys {
        focus: true
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.tr("account")
        LayoutMirroring.enabled: menu.fromLeft
        LayoutMirroring.childrenInherit: true

        Flickable {
            id: flick
            anchors.fill: parent
            contentHeight: card.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            AccountMenuCard {
                id: card
                width: flick.width
                summary: summary
                accounts: accounts
                onPickCurrent: menu.close()
                onPick: row => accounts.switchTo(row)
                onAddPlaylist: menu._open(routes.addAccount)
                onManagePlaylists: menu._open(routes.playlists)
                onSubscription: menu._open(routes.account)
                onReload: { menu.close(); summary.reload(); }
            }
        }
    }

    readonly property Repeater rows: card.rows
    readonly property Item addEntry: card.addEntry
}
