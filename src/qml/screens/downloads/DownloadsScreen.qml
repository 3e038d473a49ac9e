import QtQuick
import QtQuick.Controls
import Ombrix

// The downloads section of home: every download with its state, newest first. A row pauses,
// resumes or retries its download, or plays the finished file from the device; its small tile
// deletes it after asking.
Item {
    id: screen
    objectName: "downloadsScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("downloads")

    property StackView navigator: null
    property bool phone: false
    readonly property alias model: rows

    function focusInitial() {
        if (list.headerItem && list.headerItem.focusFirst())
            return;
        if (list.count > 0) {
            list.positionViewAtBeginning();
            const first = list.itemAtIndex(0);
            if (first) {
                first.focusMain();
                return;
            }
        }
        accountButton.forceActiveFocus();
    }

    // A finished file plays offline from its saved position, under the same resume key as the
    // stream, so either can continue the other.
    function play(row) {
        const items = rows.playItems(row);
        if (items.length > 0)
            routes.player(items, 0, false, rows.startOf(row));
    }
    function playRecording(row) {
        const items = recordingRows.playItems(row);
        if (items.length > 0)
            routes.player(items, 0, false, -1);
    }

    DownloadListModel {
        id: rows
        downloads: Downloads
        session: AccountSession
        translator: Translator
    }

    RecordingListModel {
        id: recordingRows
        recordings: Recordings
        translator: Translator
    }

    Routes {
        id: routes
        navigator: screen.navigator
    }

    Row {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: 8
        anchors.leftMargin: screen.phone ? 14 : 24
        spacing: 10

        BrandMark {
            anchors.verticalCenter: parent.verticalCenter
            size: 40
            brandLogo: PanelSync.brandLogo
        }
        Text {
            objectName: "sectionTitle"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr("downloads")
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    AccountButton {
        id: accountButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: screen.phone ? 14 : 24
        navigator: screen.navigator
    }

    Text {
        objectName: "noDownloads"
        textFormat: Text.PlainText
        visible: list.count === 0 && recordingRows.count === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 700)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.tr("noDownloads")
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 16
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ListView {
        id: list
        objectName: "downloadList"
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        // Room for home's floating navigation.
        anchors.bottomMargin: 76
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - (screen.phone ? 24 : 48), 900)
        visible: count > 0 || recordingRows.count > 0
        clip: true
        spacing: 10
        model: rows
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: Tr.tr("downloads")

        header: RecordingsGroup {
            width: ListView.view.width
            model: recordingRows
            onPlayAsked: row => screen.playRecording(row)
            onDeleteAsked: (id, title) => deleteRecordingDialog.ask(id, title)
            onShown: (y, height) => {
                const top = list.headerItem.y + y;
                if (top < list.contentY)
                    list.contentY = top;
                else if (top + height > list.contentY + list.height)
                    list.contentY = top + height - list.height;
            }
        }

        delegate: DownloadRow {
            width: ListView.view.width
            autofocus: index === 0
            onPlayAsked: row => screen.play(row)
            onToggleAsked: row => rows.toggle(row)
            onDeleteAsked: (taskId, title) => deleteDialog.ask(taskId, title)
        }

        footer: Text {
            objectName: "downloadsHint"
            textFormat: Text.PlainText
            width: ListView.view.width
            topPadding: 14
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.tr("downloadsHint")
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    DeleteDownloadDialog {
        id: deleteDialog
        onConfirmed: taskId => rows.remove(taskId)
        onClosed: Qt.callLater(screen.focusInitial)
    }

    DeleteDownloadDialog {
        id: deleteRecordingDialog
        onConfirmed: id => recordingRows.remove(id)
        onClosed: Qt.callLater(screen.focusInitial)
    }
}
