import QtQuick
import QtQuick.Controls
import Ombrix

// Asked when the viewer leaves the player while its channel is being recorded: "Keep
// recording" (the default) leaves it writing in the background, "Stop recording" ends it;
// either way the player closes. Escape stays in the player.
Popup {
    id: dialog

    required property var item
    required property bool live

    signal leave()

    // Opens the question when there is one to ask; false: the player may close at once.
    function asks() {
        if (!watcher.recording)
            return false;
        open();
        return true;
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 28
    closePolicy: Popup.CloseOnEscape

    RecordNowController {
        id: watcher
        recordings: Recordings
        session: AccountSession
        translator: Translator
        item: dialog.item
        live: dialog.live
    }

    onOpened: keepButton.forceActiveFocus()

    background: Rectangle {
        radius: 22
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: Column {
        id: body
        objectName: "keepRecordingDialog"
        spacing: 18
        width: 460
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.tr("keepRecordingTitle")
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(body, event.key, body.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Text {
            textFormat: Text.PlainText
            text: Tr.tr("keepRecordingTitle")
            color: Theme.fg
            font.pixelSize: 22
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.tr("keepRecordingBody")
            color: Theme.fg
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 12

            DetailAction {
                objectName: "keepRecordingStop"
                icon: "stop"
                label: Tr.tr("stopRecording")
                action: () => {
                    watcher.stop();
                    dialog.close();
                    dialog.leave();
                }
            }
            DetailAction {
                id: keepButton
                objectName: "keepRecordingKeep"
                icon: "fiber_manual_record"
                label: Tr.tr("keepRecording")
                filled: true
                action: () => {
                    dialog.close();
                    dialog.leave();
                }
            }
        }
    }
}
