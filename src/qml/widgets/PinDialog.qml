pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ombrix

// The PIN dialog: four boxes that show dots, never digits, the digits from the keyboard or the
// remote's number keys, and an on-screen pad reached with the arrows. By default it checks the
// PIN against the parental lock and says accepted(); a flow of its own (the settings) hands
// in its entry, which only collects. A PIN reads left to right in every language.
Popup {
    id: dialog

    property PinEntryController entry: ownEntry
    // The translation key of the question.
    property string promptKey: "enterPin"

    signal accepted()
    // Closed without a PIN accepted: Escape, back, cancel or a press outside.
    signal cancelled()

    property bool _accepted: false

    function ask() {
        entry.reset();
        _accepted = false;
        open();
    }

    function accept() {
        _accepted = true;
        close();
        accepted();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: padRepeater.itemAt(0).forceActiveFocus()

    // A page that takes the focus as its opening transition ends (a key pressed quickly, a
    // slow machine) must not leave the open dialog without it: the digits would go nowhere.
    function _keepFocus() {
        const window = body.Window.window;
        let item = window ? window.activeFocusItem : null;
        while (item && item !== body)
            item = item.parent;
        if (!item)
            padRepeater.itemAt(0).forceActiveFocus();
    }
    Connections {
        target: dialog.opened ? body.Window.window : null
        function onActiveFocusItemChanged() {
            Qt.callLater(() => { if (dialog.opened) dialog._keepFocus(); });
        }
    }
    onClosed: {
        entry.reset();
        if (!_accepted)
            cancelled();
    }

    PinEntryController {
        id: ownEntry
        lock: ParentalLock
        onAccepted: dialog.accept()
    }

    background: Rectangle {
        radius: 22
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: Column {
        id: body
        objectName: "pinDialog"
        spacing: 18
        width: 360
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.tr(dialog.promptKey)
        // The overlay is not inside the mirrored window content.
        LayoutMirroring.enabled: Tr.lang === "ar"
        LayoutMirroring.childrenInherit: true

        Keys.onPressed: event => {
            if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
                dialog.entry.press(event.key - Qt.Key_0);
                event.accepted = true;
            } else if (event.key === Qt.Key_Backspace) {
                dialog.entry.backspace();
                event.accepted = true;
            } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                dialog.close();
                event.accepted = true;
            } else if (FocusNavigator.isArrow(event.key)) {
                // The pad is laid out left to right in every language, so the arrows are too.
                FocusNavigator.move(pad, event.key, false);
                event.accepted = true;
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            GradientIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "lock"
                size: 26
            }
            Text {
                objectName: "pinPrompt"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: Tr.tr(dialog.promptKey)
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Row {
            id: boxes
            objectName: "pinBoxes"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Repeater {
                model: 4
                Rectangle {
                    id: box
                    required property int index
                    readonly property bool filled: index < dialog.entry.filled
                    readonly property bool current: index === dialog.entry.filled

                    objectName: "pinBox_" + index
                    width: 56
                    height: 64
                    radius: 12
                    color: Theme.chip
                    border.width: current ? 2 : 1
                    border.color: dialog.entry.error !== "" ? Theme.error
                                  : current ? Theme.accent : Theme.line
                    // Named by its place; what it holds is never told, not even as a dot. (As a
                    // password field Qt's bridge would withhold the name as well.)
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.tr("pinDigit").replace("{n}", index + 1)

                    Rectangle {
                        anchors.centerIn: parent
                        visible: box.filled
                        width: 14
                        height: 14
                        radius: 7
                        color: Theme.fg
                    }
                }
            }
        }

        Text {
            id: status
            objectName: "pinStatus"
            width: parent.width
            height: Math.max(implicitHeight, 22)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.entry.waitSeconds > 0
                  ? Tr.tr("pinWait") + " " + Tr.count("seconds", dialog.entry.waitSeconds)
                  : dialog.entry.error !== "" ? Tr.tr(dialog.entry.error) : ""
            color: Theme.error
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Grid {
            id: pad
            objectName: "pinPad"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 3
            spacing: 10
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Repeater {
                id: padRepeater
                // The phone's order; the last row holds delete, 0 and cancel.
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "backspace", "0", "close"]
                FocusTile {
                    id: key
                    required property string modelData
                    readonly property bool digit: modelData.length === 1

                    objectName: "pinKey_" + modelData
                    // During the wait only the way out stays lit.
                    opacity: dialog.entry.waitSeconds > 0 && modelData !== "close" ? 0.4 : 1
                    width: 72
                    height: 56
                    radius: 14
                    color: Theme.chip
                    focusScale: 1.08
                    action: () => {
                        if (key.digit)
                            dialog.entry.press(Number(key.modelData));
                        else if (key.modelData === "backspace")
                            dialog.entry.backspace();
                        else
                            dialog.close();
                    }
                    Accessible.name: key.digit ? key.modelData
                                     : Tr.tr(key.modelData === "backspace" ? "deleteDigit" : "cancel")

                    Text {
                        anchors.centerIn: parent
                        visible: key.digit
                        textFormat: Text.PlainText
                        text: key.modelData
                        color: key.foreground
                        font.family: Theme.fontFamily
                        font.pixelSize: 24
                        font.bold: true
                    }
                    MaterialIcon {
                        anchors.centerIn: parent
                        visible: !key.digit
                        name: key.modelData
                        color: key.foreground
                    }
                }
            }
        }
    }
}
