import QtQuick
import QtQuick.Controls
import Ombrix

// The full-screen player: the video, the waiting indicator and the error view, always in the
// dark variant of the chosen palette. Opened through Routes.player (no transition); Escape or
// the back key closes it and returns to the screen below.
FocusScope {
    id: screen
    objectName: "playerScreen"

    // Each a play item: title, url, logo, number, progressKey, saved.
    required property var items
    property int index: 0
    property bool live: false
    // Resume position of the first item in milliseconds; below zero: from the beginning.
    property real start: -1

    readonly property themeData colours: Theme.darkTheme
    readonly property QtObject session: controller.session

    function close() {
        controller.close();
        if (StackView.view)
            StackView.view.pop(StackView.Immediate);
    }

    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: session ? session.currentItem.title || "" : ""

    PlayerController {
        id: controller
        objectName: "playerController"
        items: screen.items
        index: screen.index
        live: screen.live
        start: screen.start
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    MpvVideo {
        anchors.fill: parent
        player: controller.engine
        keepAwake: controller.playing
        subtitleScale: Settings.subtitleScale
    }

    PlayerWaiting {
        anchors.centerIn: parent
        reconnecting: screen.session !== null && screen.session.reconnecting
        waiting: !controller.playing && screen.session !== null && !screen.session.errorShown
        colours: screen.colours
    }

    PlayerErrorView {
        id: errorView
        anchors.fill: parent
        visible: screen.session !== null && screen.session.errorShown
        colours: screen.colours
        onRetry: screen.session.retry()
        onVisibleChanged: if (visible) takeFocus()
    }

    Keys.onEscapePressed: event => {
        event.accepted = true;
        screen.close();
    }
    Keys.onUpPressed: event => {
        event.accepted = screen.live;
        if (screen.live)
            screen.session.zap(-1);
    }
    Keys.onDownPressed: event => {
        event.accepted = screen.live;
        if (screen.live)
            screen.session.zap(1);
    }

    Connections {
        target: screen.session
        // A new item hands the keys back from the error view.
        function onIndexChanged() { screen.forceActiveFocus(); }
    }

    StackView.onActivated: forceActiveFocus()
    Component.onCompleted: forceActiveFocus()
}
