import QtQuick
import Ombrix

// The buttons under a programme's details: "Remind me" (or its cancel) on a coming one,
// "Record", and Close. Another action is one more DetailAction here.
Row {
    id: actions
    objectName: "programmeActions"

    // What GuideController.activate() gave for the programme.
    property var programme: ({})
    property bool reminded: false

    signal toggleReminder()
    signal closeRequested()

    function focusFirst() {
        (remind.visible ? remind : close).forceActiveFocus();
    }

    spacing: 12

    DetailAction {
        id: remind
        objectName: "remindButton"
        visible: actions.programme.future === true
        icon: actions.reminded ? "notifications_off" : "notifications"
        label: Tr.tr(actions.reminded ? "cancelReminder" : "remindMe")
        filled: !actions.reminded
        checkable: true
        selected: actions.reminded
        action: () => actions.toggleReminder()
    }
    RecordProgrammeButton {
        channelId: actions.programme.guideId || ""
        channelName: actions.programme.channel || ""
        url: actions.programme.url || ""
        title: actions.programme.title || ""
        start: new Date((actions.programme.start || 0) * 1000)
        end: new Date((actions.programme.stop || 0) * 1000)
    }
    DetailAction {
        id: close
        objectName: "detailsClose"
        icon: "close"
        label: Tr.tr("close")
        action: () => actions.closeRequested()
    }
}
