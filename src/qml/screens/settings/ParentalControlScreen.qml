import QtQuick
import QtQuick.Controls
import Ombrix

// Parental control: whether a PIN is set, and setting, changing or switching it off, each
// through the PIN dialog one step at a time. The steps themselves are the controller's.
BgScaffold {
    id: screen
    objectName: "parentalControlScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("parentalControl")

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    ParentalSettingsController {
        id: controller
        lock: ParentalLock
        onStepChanged: {
            if (step === ParentalSettingsController.Idle)
                pinDialog.close();
            else if (!pinDialog.opened)
                pinDialog.ask();
        }
    }

    PinDialog {
        id: pinDialog
        entry: controller.entry
        promptKey: controller.prompt !== "" ? controller.prompt : "enterPin"
        onCancelled: controller.cancel()
        onClosed: Qt.callLater(screen._focusFirst)
    }

    function _focusFirst() {
        (controller.pinSet ? changeLink : setLink).forceActiveFocus();
    }

    Column {
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 720)
        spacing: 14

        Row {
            anchors.left: parent.left
            spacing: 12
            FocusTile {
                id: backButton
                objectName: "backButton"
                width: 44
                height: 44
                radius: 22
                flat: true
                color: Theme.chip
                focusScale: 1.1
                action: () => routes.back()
                Accessible.name: Tr.tr("back")

                MaterialIcon {
                    anchors.centerIn: parent
                    name: screen.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                    color: Theme.fg
                }
            }
            GradientIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "lock"
                size: 28
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("parentalControl")
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: Tr.tr("parentalHint")
            wrapMode: Text.Wrap
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "parentalState"
            textFormat: Text.PlainText
            width: parent.width
            text: Tr.tr(controller.pinSet ? "parentalOn" : "parentalNoPin")
            wrapMode: Text.Wrap
            color: Theme.current.accentText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "parentalNotice"
            visible: controller.notice !== ""
            textFormat: Text.PlainText
            width: parent.width
            text: Tr.tr(controller.notice)
            wrapMode: Text.Wrap
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 15
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        SettingsLink {
            id: setLink
            objectName: "setPinButton"
            visible: !controller.pinSet
            icon: "password"
            titleKey: "setPin"
            action: () => controller.setPin()
            Accessible.role: Accessible.Button
        }
        SettingsLink {
            id: changeLink
            objectName: "changePinButton"
            visible: controller.pinSet
            icon: "password"
            titleKey: "changePin"
            action: () => controller.changePin()
            Accessible.role: Accessible.Button
        }
        SettingsLink {
            objectName: "parentalOffButton"
            visible: controller.pinSet
            icon: "lock_open"
            titleKey: "parentalSwitchOff"
            action: () => controller.switchOff()
            Accessible.role: Accessible.Button
        }
    }

    StackView.onActivated: _focusFirst()
}
