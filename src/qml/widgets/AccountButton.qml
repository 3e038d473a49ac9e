import QtQuick
import QtQuick.Controls
import Ombrix

// The round person button at the end of a header; it opens the account menu.
FocusTile {
    id: button
    objectName: "accountButton"

    // The root navigator, for the menu's routes.
    property StackView navigator: null
    readonly property alias menu: menu

    width: 44
    height: 44
    radius: 22
    color: Theme.night
    focusScale: 1.1
    action: () => button.showAccountMenu()
    Accessible.name: Tr.tr("account")

    // Opens the account menu; it closes by one of its entries, Escape or a click outside.
    function showAccountMenu() {
        menu.open();
    }

    MaterialIcon {
        anchors.centerIn: parent
        name: "person"
        size: 24
        color: Theme.accentLight
    }

    AccountMenu {
        id: menu
        navigator: button.navigator
        onReloaded: snack.show(Tr.tr("reloaded"))
        // The focus comes back to the button once the menu is gone, unless a screen opened.
        onClosed: {
            if (!navigated)
                button.forceActiveFocus();
        }
    }

    SnackBar {
        id: snack
    }
}
