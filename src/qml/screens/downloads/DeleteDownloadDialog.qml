import QtQuick
import QtQuick.Controls
import Ombrix

// "Delete download?" with the download's title, Cancel and a filled Delete, which has the
// focus. Cancel and dismissing it leave the download alone.
Popup {
    id: dialog

    signal confirmed(string taskId)

    property string _taskId
    property string _title

    function ask(taskId, title) {
        _taskId = taskId;
        _title = title;
        open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: deleteButton.forceActiveFocus()

    background: Rectangle {
        radius: 22
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: Column {
        id: body
        objectName: "deleteDownloadDialog"
        spacing: 18
        width: 420
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.tr("deleteDownload")
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(body, event.key, body.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Text {
            textFormat: Text.PlainText
            text: Tr.tr("deleteDownload")
            color: Theme.fg
            font.family: Theme.fontFamily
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
            text: dialog._title
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 12

            DetailAction {
                objectName: "deleteCancel"
                icon: "close"
                label: Tr.tr("cancel")
                action: () => dialog.close()
            }
            DetailAction {
                id: deleteButton
                objectName: "deleteConfirm"
                icon: "delete"
                label: Tr.tr("delete")
                filled: true
                action: () => {
                    dialog.close();
                    dialog.confirmed(dialog._taskId);
                }
            }
        }
    }
}
