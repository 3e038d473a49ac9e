import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Ombrix

// The root of every screen: direction from the language, the theme from the palette and
// appearance (the Theme singleton), the remote-control keys and the route stack of the program.
Item {
    id: root

    readonly property bool dark: Theme.dark
    // Set by the host's --gallery option: shows the developer view of every control.
    property bool developerGallery: false
    // Set by the host when the command line names a stream: it plays at once, over the usual
    // first screen, with no sign-in needed.
    property string playAddress: ""

    LayoutMirroring.enabled: Tr.lang === "ar"
    LayoutMirroring.childrenInherit: true

    // The first route follows the stored accounts: first-run sign-in, the playlists, or start.
    StartController {
        id: starter
        session: AccountSession
    }

    Routes {
        id: routes
        navigator: navigator
    }

    onPlayAddressChanged: {
        if (playAddress === "")
            return;
        const name = playAddress.replace(/[?#].*$/, "").split("/").pop();
        // An Xtream live address restarts at its live point on a reconnection.
        routes.player([{ title: name || playAddress, url: playAddress }], 0,
                      playAddress.includes("/live/"));
    }

    // The last run crashed: said once, over whatever the first screen is, in the language of
    // the moment.
    SnackBar {
        id: crashNotice
        objectName: "crashNotice"
        duration: CrashNotice.duration
        accessibleRole: Accessible.AlertMessage
        onClosed: CrashNotice.dismiss()
    }
    // Once the window holds the root, so the notice has an overlay to sit in.
    Component.onCompleted: Qt.callLater(() => {
        if (CrashNotice.pending)
            crashNotice.show(Qt.binding(() => CrashNotice.text));
    })

    // A reminder's programme starts: said over any screen; Watch plays its channel.
    ReminderBanner {
        rightToLeft: root.LayoutMirroring.enabled
        onWatchRequested: (items, index) => routes.player(items, index, true)
    }

    onDeveloperGalleryChanged: {
        if (developerGallery)
            navigator.replace(null, Qt.resolvedUrl("screens/GalleryPage.qml"));
    }

    RemoteKeys {
        anchors.fill: parent
        focus: true

        StackView {
            id: navigator
            objectName: "navigator"
            anchors.fill: parent
            focus: true
            initialItem: ["screens/LoginScreen.qml", "screens/PlaylistsScreen.qml",
                          "screens/StartScreen.qml"][starter.firstRoute]
            Keys.onEscapePressed: event => {
                if (navigator.depth > 1) {
                    navigator.pop();
                    event.accepted = true;
                }
            }
        }

        UpdatePage {
            id: updatePage
            anchors.fill: parent
            offer: UpdateGate.offer
            // Under the offer the screens keep running but take no focus and no keys; the
            // focus goes back where it was when the offer leaves.
            property Item returnTo: null
            onShownChanged: {
                if (shown) {
                    returnTo = root.Window.activeFocusItem;
                    navigator.enabled = false;
                    Qt.callLater(takeFocus);
                } else {
                    navigator.enabled = true;
                    Qt.callLater(() => (returnTo ?? navigator.currentItem)?.forceActiveFocus());
                }
            }
            onPutOff: UpdateGate.putOff()
            onOpenRequested: UpdateGate.openOffer()
        }
    }
}
