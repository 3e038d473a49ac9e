import QtQuick
import QtQuick.Controls
import Ombrix

// Where a viewer adds an IPTV account: the brand panel with the device's MAC beside the form
// (stacked above it at 700 wide or less), the phone pairing card on TV systems, the close
// button when there is somewhere to go back to, and the version. The decisions are the
// LoginController's; this file lays them out.
BgScaffold {
    id: screen
    objectName: "loginScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("loginTitle")

    // Opened to add another account rather than as the first-run form.
    property bool adding: false
    // The period of the assignment check (tests shorten it).
    property int checkInterval: 10000
    // The device's platform name (tests pretend to be a TV to see the pairing card).
    property string platform: ""

    readonly property bool wide: width > 700
    readonly property alias controller: login
    readonly property real formWidth: login.pairShown ? 380 : 440

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    LoginController {
        id: login
        session: AccountSession
        panelSync: PanelSync
        adding: screen.adding
        checkInterval: screen.checkInterval
        onGoHome: routes.home()
        onGoPlaylists: routes.playlistsOnly()
        Component.onCompleted: {
            if (screen.platform !== "")
                platform = screen.platform;
            start();
        }
    }

    StackView.onActivated: form.focusInitial()

    Flickable {
        id: flick
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.left: screen.wide ? brand.right : parent.left
        contentWidth: width
        contentHeight: Math.max(height, page.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Item {
            id: page
            width: flick.width
            // Stacked: the brand panel's place comes first.
            readonly property real topSpace: screen.wide ? 0 : brand.height
            height: topSpace + block.height + 2 * 32

            Row {
                id: block
                spacing: 18
                y: page.topSpace + Math.max(32, (flick.height - page.topSpace - height) / 2)
                anchors.horizontalCenter: parent.horizontalCenter

                LoginForm {
                    id: form
                    controller: login
                    width: Math.min(screen.formWidth,
                                    page.width - 48 - (pair.visible ? pair.width + block.spacing : 0))
                }

                Loader {
                    id: pair
                    active: login.pairShown
                    visible: active
                    width: 250
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: PairCard {
                        onPaired: (username, password, code) => login.submitFromPhone(username, password,
                                                                                 code)
                    }
                }
            }
        }
    }

    LoginBrandPanel {
        id: brand
        controller: login
        anchors.left: parent.left
        anchors.top: parent.top
        // Stacked, the panel scrolls away with the form.
        anchors.topMargin: screen.wide ? 0 : -flick.contentY
        width: screen.wide ? parent.width * (login.pairShown ? 0.32 : 0.40) : parent.width
        height: screen.wide ? parent.height : 330
    }

    // Only when the form was opened from another screen.
    MadeWhenShown {
        shown: screen.adding || (screen.StackView.view !== null && screen.StackView.view.depth > 1)
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        sourceComponent: FocusTile {
            objectName: "closeButton"
            width: 44
            height: 44
            radius: 22
            flat: true
            color: Theme.chip
            focusScale: 1.1
            action: visible ? () => routes.back() : null
            Accessible.name: Tr.tr("close")

            MaterialIcon {
                anchors.centerIn: parent
                name: "close"
                size: 22
                color: Theme.fg
            }
        }
    }

    Text {
        objectName: "versionText"
        textFormat: Text.PlainText
        text: login.version
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.muted
        font.pixelSize: 13
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 14
    }
}
