import QtQuick
import QtQuick.Controls
import Ombrix

// The player overlay's record control on a live channel: "Record" starts writing the channel
// being watched, then a red dot with the elapsed time and "Stop recording". Past the
// subscription's connections it says so first, with "Record anyway" and "Cancel".
Row {
    id: record

    required property var item
    required property bool live
    readonly property alias controller: recorder

    visible: recorder.available
    spacing: 8

    RecordNowController {
        id: recorder
        recordings: Recordings
        session: AccountSession
        translator: Translator
        item: record.item
        live: record.live
        onNoticeChanged: if (notice !== "") noticePopup.open()
    }

    // The red dot and the time written so far, on a dark pill that keeps them readable over
    // any picture; read with the button's name.
    Rectangle {
        visible: recorder.recording
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: pill.implicitWidth + 20
        implicitHeight: pill.implicitHeight + 8
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.6)

        Row {
            id: pill
            anchors.centerIn: parent
            spacing: 8

            Rectangle {
                objectName: "recordingDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: "#E53935"
                border.color: "white"
                border.width: 1.5

                SequentialAnimation on opacity {
                    running: recorder.recording
                    loops: Animation.Infinite
                    NumberAnimation { to: 0.45; duration: 700 }
                    NumberAnimation { to: 1; duration: 700 }
                }
            }
            Text {
                objectName: "recordingElapsed"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: recorder.elapsed
                color: "white"
                font.pixelSize: 18
                font.bold: true
                Accessible.ignored: true
            }
        }
    }
    OverlayButton {
        objectName: "playerRecord"
        anchors.verticalCenter: parent.verticalCenter
        icon: recorder.recording ? "stop" : "fiber_manual_record"
        iconSize: 28
        tip: recorder.label
        checkable: true
        selected: recorder.recording
        Accessible.name: recorder.recording ? recorder.label + " " + recorder.elapsed : recorder.label
        action: () => recorder.toggle()
    }

    RecordingNotice {
        id: noticePopup
        text: recorder.notice
        asksToStart: recorder.asksToStart
        onConfirmed: recorder.confirm()
        onDismissed: recorder.dismiss()
    }
}
