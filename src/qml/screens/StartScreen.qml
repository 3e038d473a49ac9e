import QtQuick
import QtQuick.Controls
import Ombrix

// The first route while an account is current: the home screen, and one check that the
// account still works; when it does not, the playlists screen goes on top so the viewer can
// pick or fix an account.
Item {
    id: start
    objectName: "startScreen"

    Routes {
        id: routes
        navigator: start.StackView.view
    }

    StartController {
        id: starter
        session: AccountSession
        onAccountFailed: routes.playlists()
        Component.onCompleted: check()
    }

    StackView.onActivated: home.restoreFocus()
    StackView.onDeactivating: home.rememberFocus()

    HomeScreen {
        id: home
        anchors.fill: parent
        navigator: start.StackView.view
    }
}
