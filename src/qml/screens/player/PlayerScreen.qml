import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Ombrix

// The full-screen player, always in the dark variant of the chosen palette. From the bottom
// up: the video, the waiting indicator, the error view, the overlay, the next-episode card and
// the information panel. An item played to its end with nothing after it closes the player.
// Opened through Routes.player (no transition); back closes it unless the panel is open or a
// control of the overlay has the focus. F11 and a double click toggle full screen, which ends
// with the player.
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
    readonly property PlayerController playerController: controller
    readonly property OverlayController overlay: controller.overlay
    readonly property bool _ready: overlay !== null
    property bool _closing: false
    // How the window was shown before the player made it full screen.
    property int _windowedAs: Window.Windowed

    function close() {
        if (_closing)
            return;
        _closing = true;
        tracksDialog.close();
        controller.close();
        _leaveFullScreen();
        if (StackView.view)
            StackView.view.pop(StackView.Immediate);
    }
    function back() {
        if (!_ready || overlay.back())
            leave();
    }
    // Closes, unless the channel is being recorded: then it asks about the recording first.
    function leave() {
        if (!keepRecording.asks())
            close();
    }
    function openTracks() {
        if (_ready && overlay.openTracks())
            tracksDialog.open();
    }
    // The keys back to the screen's own map, out of the overlay.
    function takeKeys() {
        overlayLoader.focus = false;
        forceActiveFocus();
    }
    function toggleFullScreen() {
        const window = Window.window;
        if (!window)
            return;
        if (window.visibility === Window.FullScreen) {
            window.visibility = _windowedAs;
        } else {
            _windowedAs = window.visibility === Window.Maximized ? Window.Maximized
                                                                 : Window.Windowed;
            window.visibility = Window.FullScreen;
        }
    }
    function _leaveFullScreen() {
        // Through the toggle: Qt 6.4's qmlcachegen crashes on the direct assignment here.
        if (Window.window && Window.window.visibility === Window.FullScreen)
            toggleFullScreen();
    }

    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: session ? session.currentItem.title || "" : ""

    PlayerController {
        id: controller
        objectName: "playerController"
        settings: Settings
        locked: LockedCategories
        translator: Translator
        accountSession: AccountSession
        panelSync: PanelSync
        faults: FaultReporter
        updateGate: UpdateGate
        options: ScreenOptions
        items: screen.items
        index: screen.index
        live: screen.live
        start: screen.start
        window: screen.Window.window
        onStopRequested: screen.close()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    MpvVideo {
        anchors.fill: parent
        player: controller.engine
        fit: screen._ready ? screen.overlay.fitMode : FitMode.Contain
        keepAwake: controller.playing
        subtitleScale: Settings.subtitleScale
    }

    // Taps toggle the overlay, moving the pointer shows it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onClicked: if (screen._ready) screen.overlay.tap()
        onDoubleClicked: screen.toggleFullScreen()
        onPositionChanged: if (screen._ready) screen.overlay.show()
    }

    PlayerWaiting {
        anchors.centerIn: parent
        objectName: "playerWaiting"
        reconnecting: screen.session !== null && screen.session.reconnecting
        waiting: screen.session !== null && screen.session.waiting
        colours: screen.colours
    }

    PlayerErrorView {
        id: errorView
        anchors.fill: parent
        visible: screen.session !== null && screen.session.errorShown
        colours: screen.colours
        controller: controller
        onRetry: screen.session.retry()
        onVisibleChanged: if (visible) takeFocus()
    }

    Loader {
        id: overlayLoader
        anchors.fill: parent
        active: screen._ready
        sourceComponent: PlayerOverlay {
            controller: screen.playerController
            overlay: screen.overlay
            tracks: screen.playerController.tracks
            info: screen.playerController.info
            item: screen.session ? screen.session.currentItem : ({})
            accent: screen.colours.xt.accent
            onBackClicked: screen.back()
            onTracksClicked: screen.openTracks()
            onActiveFocusChanged: screen.overlay.holdsFocus = activeFocus
        }
    }

    NextEpisodeCard {
        id: nextCard
        objectName: "nextEpisodeCard"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 48
        colours: screen.colours
        count: screen.session !== null ? screen.session.nextIn : 0
        onPlayNow: screen.session.playNext()
        onCancel: screen.session.cancelNext()
        onVisibleChanged: if (visible) takeFocus()
    }

    Loader {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.topMargin: 80
        active: screen._ready && controller.info.visible
        sourceComponent: StreamInfoPanel {
            objectName: "streamInfoPanel"
            info: screen.playerController.info
            accent: screen.colours.xt.accent
        }
    }

    KeepRecordingDialog {
        id: keepRecording
        item: screen.session ? screen.session.currentItem : ({})
        live: screen.live
        onLeave: screen.close()
    }

    TrackChooserDialog {
        id: tracksDialog
        tracks: controller.tracks || null
        colours: screen.colours
        onClosed: {
            if (screen._closing)
                return;
            screen.takeKeys();
            screen.overlay.show();
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F11) {
            event.accepted = true;
            screen.toggleFullScreen();
            return;
        }
        if (!screen._ready)
            return;
        switch (screen.overlay.key(event.key)) {
        case OverlayController.Ignored:
            return;
        case OverlayController.FocusTop:
            overlayLoader.item.focusTop();
            break;
        case OverlayController.FocusPlay:
            overlayLoader.item.focusPlay();
            break;
        case OverlayController.OpenTracks:
            tracksDialog.open();
            break;
        case OverlayController.Close:
            screen.leave();
            break;
        }
        event.accepted = true;
    }

    Connections {
        target: screen.overlay
        // Hidden controls cannot keep the keys; the error view's keep them.
        function onHidden() {
            if (overlayLoader.focus)
                screen.takeKeys();
        }
    }

    Connections {
        target: screen.session
        // A new item hands the keys back from the error view.
        function onIndexChanged() { screen.takeKeys(); }
        // Later: closing disposes the engine, which may still be telling of the end.
        function onFinished() { Qt.callLater(screen.close); }
    }

    // However the player goes (an account switch replaces every route), the window does not
    // stay full screen.
    Component.onDestruction: _leaveFullScreen()
    StackView.onActivated: forceActiveFocus()
    Component.onCompleted: forceActiveFocus()
}
