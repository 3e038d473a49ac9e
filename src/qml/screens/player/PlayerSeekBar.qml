import QtQuick
import QtQuick.Controls
import Ombrix

// The seek bar of movies and episodes. The bar never takes the focus itself: this frame does,
// drawing an accent ring; its left and right jump five minutes.
FocusScope {
    id: frame

    required property OverlayController overlay
    required property color accent

    signal upPressed()
    signal downPressed()

    implicitHeight: 36
    activeFocusOnTab: overlay.seekEnabled
    Accessible.role: Accessible.Slider
    Accessible.name: Tr.tr("seekBar")
    Accessible.description: overlay.positionText + " / " + overlay.durationText
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.onIncreaseAction: frame.overlay.seekBy(300000)
    Accessible.onDecreaseAction: frame.overlay.seekBy(-300000)

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Right:
            frame.overlay.seekBy(300000);
            break;
        case Qt.Key_Left:
            frame.overlay.seekBy(-300000);
            break;
        case Qt.Key_Up:
            frame.upPressed();
            break;
        case Qt.Key_Down:
            frame.downPressed();
            break;
        default:
            return;
        }
        event.accepted = true;
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 2
        border.color: frame.accent
        visible: frame.activeFocus
    }

    Slider {
        id: bar
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        focusPolicy: Qt.NoFocus
        enabled: frame.overlay.seekEnabled
        from: 0
        to: frame.overlay.seekMax
        onMoved: frame.overlay.seekTo(value)

        // Follows playback except while the viewer holds the handle.
        Binding on value {
            when: !bar.pressed
            value: frame.overlay.seekValue
        }

        background: Rectangle {
            x: bar.leftPadding
            y: bar.topPadding + bar.availableHeight / 2 - height / 2
            width: bar.availableWidth
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.3)

            Rectangle {
                width: bar.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: frame.accent
            }
        }
        handle: Rectangle {
            x: bar.leftPadding + bar.visualPosition * (bar.availableWidth - width)
            y: bar.topPadding + bar.availableHeight / 2 - height / 2
            width: 14
            height: 14
            radius: 7
            color: "white"
            visible: bar.enabled
        }
    }
}
