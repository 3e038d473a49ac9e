import QtQuick
import Ombrix

// What stands at the end of a programme's row: its catch-up mark, and room for buttons that
// act on the programme (each reads `programme`: title, start, stop, past, current, catchup).
Row {
    id: buttons

    required property var programme

    spacing: 8

    CatchupMark {
        anchors.verticalCenter: parent.verticalCenter
        visible: buttons.programme.catchup
        labelled: true
    }
}
