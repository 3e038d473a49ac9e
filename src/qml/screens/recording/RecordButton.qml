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

    // The red dot and the time written so far; read with the button's name.
    Rectangle {
        objectName: "recordingDot"
        visible: recorder.recording
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        radius: 7
        color: "#E53935"

        SequentialAnimation on opacity {
            running: recorder.recording
            loops: Animation.Infinite
            NumberAnimation { to: 0.35; duration: 700 }
            NumberAnimation { to: 1; duration: 700 }
        }
    }
    Text {
        objectName: "recordingElapsed"
        visible: recorder.recording
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: recorder.elapsed
        color: "white"
        font.pixelSize: 18
        font.bold: true
        Accessible.ignored: true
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
