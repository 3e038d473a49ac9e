import QtQuick
import Ombrix

// The remote-control keys around a route's content. Arrows move the focus in their direction
// (up and down also out of a text field; left and right stay with its cursor). An activation
// that no control below handled, as in a text field, asks for the on-screen keyboard.
FocusScope {
    id: remote

    // Whether the viewer is using keys (focus highlighted) rather than a pointer. Reading it here
    // also starts the tracking with the first route, before any click.
    readonly property bool keyboardMode: InputMode.keyboard

    signal keyboardRequested()

    function _showKeyboard() {
        Qt.inputMethod.show();
        keyboardRequested();
    }

    Keys.onPressed: event => {
        if (FocusNavigator.isArrow(event.key)) {
            FocusNavigator.move(remote, event.key, remote.LayoutMirroring.enabled);
            event.accepted = true;
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                   || event.key === Qt.Key_Select) {
            remote._showKeyboard();
            event.accepted = true;
        }
    }
}
