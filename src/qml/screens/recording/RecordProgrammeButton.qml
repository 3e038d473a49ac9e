import QtQuick
import Ombrix

// "Record" on one programme of a guide: schedules it from its start to its end with the margins
// (a running one from now), then shows a clock and "Cancel recording", or "Stop recording" while
// it writes. Hidden for a programme that is over. Placed with one line:
//   RecordProgrammeButton { channelId: …; channelName: …; url: …; title: …; start: …; end: … }
DetailAction {
    id: button

    // The guide's id of the channel (its programmes' channel id), so that a programme moved
    // in a guide refresh is followed.
    property string channelId
    property string channelName
    // The channel's stream address, as the player is given it.
    property string url
    property string title
    property date start
    property date end

    objectName: "recordProgramme"
    visible: programme.available
    icon: programme.icon
    label: programme.label
    checkable: true
    selected: programme.scheduled || programme.recording
    action: () => programme.activate()

    RecordProgrammeController {
        id: programme
        recordings: Recordings
        session: AccountSession
        translator: Translator
        channelId: button.channelId
        channelName: button.channelName
        url: button.url
        title: button.title
        start: button.start
        end: button.end
        onNoticeChanged: if (notice !== "") noticePopup.open()
    }

    RecordingNotice {
        id: noticePopup
        text: programme.notice
        onConfirmed: programme.confirm()
        onDismissed: programme.dismiss()
    }
}
