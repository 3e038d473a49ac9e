import QtQuick
import QtQuick.Controls
import Ombrix

// "<title> is starting on <channel>" over whatever screen is showing when a reminder fires,
// with Watch (which plays the channel) and Dismiss.
Popup {
    id: prompt
    objectName: "reminderBanner"

    // The overlay it sits in is outside the screens: the direction is passed on.
    property bool rightToLeft: false
    readonly property var reminder: controller.current
    readonly property string message: reminder.title === undefined ? ""
        : Tr.tr("reminderStarting").arg(reminder.title).arg(reminder.channel)

    // Given {items, index} of the channel to play.
    signal watchRequested(var items, int index)

    ReminderPrompt {
        id: controller
        session: AccountSession
        reminders: Reminders
        settings: Settings
    }

    onMessageChanged: {
        if (message !== "")
            open();
        else
            close();
    }

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: 24
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 20
    onOpened: Qt.callLater(() => watchButton.forceActiveFocus())
    onClosed: {
        if (message !== "")
            controller.dismiss();
    }

    background: Rectangle {
        radius: 18
        color: Theme.card
        border.color: Theme.accent
        border.width: 2
    }

    contentItem: Column {
        id: body
        spacing: 14
        LayoutMirroring.enabled: prompt.rightToLeft
        LayoutMirroring.childrenInherit: true
        Accessible.role: Accessible.AlertMessage
        Accessible.name: prompt.message
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(body, event.key, body.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Text {
            objectName: "reminderText"
            width: parent.width
            textFormat: Text.PlainText
            text: prompt.message
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            spacing: 12
            DetailAction {
                id: watchButton
                objectName: "reminderWatch"
                icon: "play_arrow"
                label: Tr.tr("watch")
                filled: true
                verticalPadding: 12
                action: () => {
                    const what = controller.watch();
                    if (what.items && what.items.length > 0)
                        prompt.watchRequested(what.items, what.index);
                }
            }
            DetailAction {
                objectName: "reminderDismiss"
                icon: "close"
                label: Tr.tr("dismiss")
                verticalPadding: 12
                action: () => controller.dismiss()
            }
        }
    }
}
