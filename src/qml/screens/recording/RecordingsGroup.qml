import QtQuick
import Ombrix

// The "Recordings" group of the downloads section: its heading and a row for each recording,
// newest first. Hidden without any.
Column {
    id: group

    required property RecordingListModel model

    signal playAsked(int row)
    signal deleteAsked(string recordingId, string title)
    // A row's tile took the focus: y and height in the group.
    signal shown(real y, real height)

    // False when there is no row to take the focus.
    function focusFirst() {
        const first = rows.itemAt(0);
        if (!first)
            return false;
        first.focusMain();
        return true;
    }

    visible: model.count > 0
    spacing: 10
    bottomPadding: visible ? 14 : 0

    Text {
        objectName: "recordingsHeading"
        textFormat: Text.PlainText
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: Tr.tr("recordings")
        color: Theme.fg
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Repeater {
        id: rows
        model: group.model

        delegate: RecordingRow {
            width: group.width
            onPlayAsked: row => group.playAsked(row)
            onStopAsked: id => group.model.stop(id)
            onCancelAsked: id => group.model.remove(id)
            onDeleteAsked: (id, title) => group.deleteAsked(id, title)
            onShown: tile => {
                const at = tile.mapToItem(group, 0, 0);
                group.shown(at.y, tile.height);
            }
        }
    }
}
