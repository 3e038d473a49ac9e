import QtQuick
import QtQuick.Controls
import Ombrix

// "Do you want to close the app?" with No (focused first) and Yes. Dismissing it answers
// neither.
Popup {
    id: dialog
    objectName: "exitDialog"

    signal answered(bool yes)

    function ask() {
        if (!opened)
            open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: noButton.forceActiveFocus()

    background: Rectangle {
        radius: 22
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: Column {
        spacing: 18
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.tr("exitTitle")

        Text {
            text: Tr.tr("exitTitle")
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            text: Tr.tr("exitAsk")
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 12

            ExitButton {
                id: noButton
                objectName: "exitNo"
                label: Tr.tr("no")
                action: () => dialog._answer(false)
            }
            ExitButton {
                objectName: "exitYes"
                label: Tr.tr("yes")
                action: () => dialog._answer(true)
            }
        }
    }

    // Arrows move between the two answers only.
    Keys.onPressed: event => {
        if (FocusNavigator.isArrow(event.key)) {
            FocusNavigator.move(dialog.contentItem, event.key, dialog.contentItem.LayoutMirroring.enabled);
            event.accepted = true;
        }
    }

    function _answer(yes) {
        close();
        answered(yes);
    }
}
