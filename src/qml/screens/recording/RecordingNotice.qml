import QtQuick
import QtQuick.Controls
import Ombrix

// A recording's warning about the subscription's connections: the text, "Cancel" (focused) and,
// when it asks before starting, "Record anyway".
Popup {
    id: notice

    property string text
    property bool asksToStart: true

    signal confirmed()
    signal dismissed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: cancelButton.forceActiveFocus()
    onClosed: dismissed()

    background: Rectangle {
        radius: 20
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: Column {
        id: body
        objectName: "recordingNotice"
        width: 460
        spacing: 18
        Accessible.role: Accessible.Dialog
        Accessible.name: notice.text
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(body, event.key, body.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Text {
            width: parent.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: notice.text
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 17
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 12

            DetailAction {
                id: cancelButton
                objectName: "recordNoticeCancel"
                icon: "close"
                label: Tr.tr("cancel")
                action: () => notice.close()
            }
            DetailAction {
                objectName: "recordNoticeConfirm"
                visible: notice.asksToStart
                icon: "fiber_manual_record"
                label: Tr.tr("recordAnyway")
                filled: true
                action: () => {
                    notice.confirmed();
                    notice.close();
                }
            }
        }
    }
}
