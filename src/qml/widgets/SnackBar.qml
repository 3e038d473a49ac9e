import QtQuick
import QtQuick.Controls
import Ombrix

// A short message at the bottom of the window that goes away by itself.
Popup {
    id: snack
    objectName: "snackBar"

    property string text
    property int duration: 4000
    // An alert is announced by screen readers as soon as it appears.
    property int accessibleRole: Accessible.StaticText

    function show(message) {
        text = message;
        open();
        hideTimer.restart();
    }

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 14
    leftPadding: 20
    rightPadding: 20

    background: Rectangle {
        radius: 10
        color: Theme.current.snackBackground
    }

    contentItem: Text {
        objectName: "snackText"
        textFormat: Text.PlainText
        text: snack.text
        Accessible.role: snack.accessibleRole
        Accessible.name: text
        color: Theme.current.snackText
        font.pixelSize: 15
    }

    Timer {
        id: hideTimer
        interval: snack.duration
        onTriggered: snack.close()
    }
}
