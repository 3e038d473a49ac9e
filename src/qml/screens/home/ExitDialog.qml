import QtQuick
import QtQuick.Controls
import Ombrix

// "Do you want to close the app?" with No (focused first) and Yes. Dismissing it answers
// neither.
Popup {
    id: dialog

    // After it closed: whether "Yes" was chosen (dismissing it is not a yes).
    signal answered(bool yes)

    property bool _yes: false

    function ask() {
        if (opened)
            return;
        _yes = false;
        open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: noButton.forceActiveFocus()
    onClosed: answered(_yes)

    background: Rectangle {
        radius: 22
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: Column {
        id: body
        objectName: "exitDialog"
        spacing: 18
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.tr("exitTitle")
        // Arrows move between the two answers only.
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(body, event.key, body.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Text {
            textFormat: Text.PlainText
            text: Tr.tr("exitTitle")
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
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


    function _answer(yes) {
        _yes = yes;
        close();
    }
}
