import QtQuick
import Ombrix

// The controls over the picture: the top row at the top edge and the bottom block at the
// bottom, fading in and out. While hidden it takes no pointer and none of its controls can
// hold the focus.
FocusScope {
    id: overlayLayer

    required property PlayerController controller
    required property OverlayController overlay
    required property TrackChooser tracks
    required property InfoPanel info
    required property var item
    required property color accent

    signal backClicked()
    signal tracksClicked()

    // From the key map: shown first, focused once the shown overlay can take it.
    function focusTop() { _focusLater(() => topRow.focusFit()); }
    function focusPlay() { _focusLater(() => bottom.focusPlay()); }
    function _focusLater(take) {
        overlay.show();
        Qt.callLater(() => {
            if (overlayLayer.overlay && overlayLayer.overlay.visible)
                take();
        });
    }

    opacity: overlay.visible ? 1 : 0
    visible: opacity > 0
    enabled: overlay.visible

    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    PlayerTopRow {
        id: topRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        overlay: overlayLayer.overlay
        tracks: overlayLayer.tracks
        info: overlayLayer.info
        item: overlayLayer.item
        accent: overlayLayer.accent
        onBackClicked: overlayLayer.backClicked()
        onTracksClicked: overlayLayer.tracksClicked()
        onDownPressed: overlayLayer.overlay.live ? bottom.focusPlay() : bottom.focusSeekBar()
    }

    PlayerBottomBlock {
        id: bottom
        controller: overlayLayer.controller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        overlay: overlayLayer.overlay
        tracks: overlayLayer.tracks
        info: overlayLayer.info
        accent: overlayLayer.accent
        onUpToTop: topRow.focusFit()
        onTracksClicked: overlayLayer.tracksClicked()
    }
}
