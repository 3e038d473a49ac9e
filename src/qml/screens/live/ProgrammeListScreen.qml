import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Ombrix

// A live channel's programmes, a day at a time: the one on air marked, past ones the archive
// keeps playable, coming ones with their details. Left and right (mirrored in Arabic) and the
// buttons of the header change the day; select plays or shows details; back returns.
BgScaffold {
    id: screen
    objectName: "programmeListScreen"

    required property string streamId
    // The zapping list the channel plays in, and the channel's place in it.
    required property var items
    required property int index

    readonly property bool phone: Math.min(width, height) < 600
    readonly property alias controller: programmes

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("programmes")

    function close() {
        if (StackView.view && StackView.view.depth > 1)
            StackView.view.pop();
    }
    function select(row) {
        const what = programmes.activate(row);
        if (what.action === "play") {
            routes.player(screen.items, screen.index, true);
        } else if (what.action === "catchup") {
            const items = screen.items.slice();
            items[screen.index] = what.item;
            routes.player(items, screen.index, true);
        } else if (what.action === "details") {
            details.show(what);
        }
    }
    function focusList() {
        const now = programmes.programmes.currentRow;
        list.currentIndex = now >= 0 ? now : 0;
        list.positionViewAtIndex(list.currentIndex, ListView.Center);
        list.forceActiveFocus();
    }

    ProgrammeListController {
        id: programmes
        objectName: "programmeListController"
        session: AccountSession
        guide: XtreamGuide
        translator: Translator
        streamId: screen.streamId
        channelItem: screen.items[screen.index] || ({})
    }
    Routes {
        id: routes
        navigator: screen.StackView.view
    }
    Connections {
        target: programmes.programmes
        // A new day: the focus goes to the one on air, else the first.
        function onModelReset() {
            Qt.callLater(() => {
                if (list.activeFocus || list.count > 0 && !dayBar.hasFocus)
                    screen.focusList();
            });
        }
    }

    StackView.onActivated: screen.focusList()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true;
            screen.close();
        }
    }

    RowLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: screen.phone ? 12 : 24
        spacing: 12

        BackButton {
            action: () => screen.close()
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: programmes.channelName !== ""
                  ? programmes.channelName + " · " + Tr.tr("programmes") : Tr.tr("programmes")
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: screen.phone ? 20 : 26
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    // The day, between the buttons to the one before and the one after.
    RowLayout {
        id: dayBar
        readonly property bool hasFocus: earlierButton.activeFocus || laterButton.activeFocus
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16

        FocusTile {
            id: earlierButton
            objectName: "earlierDay"
            implicitWidth: 48
            implicitHeight: 48
            radius: 24
            enabled: programmes.day > programmes.earliestDay
            opacity: enabled ? 1 : 0.4
            action: () => programmes.earlier()
            Accessible.name: Tr.tr("earlierDay")
            Keys.onDownPressed: screen.focusList()

            MaterialIcon {
                anchors.centerIn: parent
                name: earlierButton.LayoutMirroring.enabled ? "chevron_right" : "chevron_left"
                color: Theme.fg
            }
        }
        Text {
            objectName: "programmeDay"
            Layout.preferredWidth: 260
            textFormat: Text.PlainText
            text: programmes.dayText
            horizontalAlignment: Text.AlignHCenter
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FocusTile {
            id: laterButton
            objectName: "laterDay"
            implicitWidth: 48
            implicitHeight: 48
            radius: 24
            enabled: programmes.day < programmes.latestDay
            opacity: enabled ? 1 : 0.4
            action: () => programmes.later()
            Accessible.name: Tr.tr("laterDay")
            Keys.onDownPressed: screen.focusList()

            MaterialIcon {
                anchors.centerIn: parent
                name: laterButton.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
                color: Theme.fg
            }
        }
    }

    ListView {
        id: list
        objectName: "programmeList"
        anchors.top: dayBar.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 2 * (screen.phone ? 12 : 24), 1100)
        clip: true
        spacing: 8
        topMargin: 8
        bottomMargin: 24
        leftMargin: 12
        rightMargin: 12
        model: programmes.programmes
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: programmes.dayText

        Keys.onPressed: event => {
            const earlier = screen.LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left;
            const later = screen.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right;
            if (event.key === Qt.Key_Up && currentIndex <= 0) {
                (earlierButton.enabled ? earlierButton : laterButton).forceActiveFocus();
            } else if (event.key === Qt.Key_Up) {
                currentIndex--;
            } else if (event.key === Qt.Key_Down && currentIndex + 1 < count) {
                currentIndex++;
            } else if (event.key === earlier) {
                programmes.earlier();
            } else if (event.key === later) {
                programmes.later();
            } else {
                return;
            }
            event.accepted = true;
        }
        onCurrentIndexChanged: if (currentItem && activeFocus) currentItem.forceActiveFocus()
        onActiveFocusChanged: if (activeFocus && currentItem) currentItem.forceActiveFocus()

        delegate: ProgrammeRow {
            width: ListView.view.width - list.leftMargin - list.rightMargin
            action: () => screen.select(index)
            onFocusChange: has => { if (has) list.currentIndex = index; }
        }
    }

    Text {
        anchors.centerIn: list
        visible: !programmes.loading && list.count === 0
        textFormat: Text.PlainText
        text: Tr.tr("noProgrammes")
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 18
    }

    // A coming programme's details.
    Popup {
        id: details
        objectName: "programmeDetails"
        property var what: ({})
        function show(w) {
            what = w;
            open();
        }
        anchors.centerIn: parent
        width: Math.min(screen.width - 48, 640)
        modal: true
        focus: true
        onClosed: list.forceActiveFocus()
        background: Rectangle {
            radius: 18
            color: Theme.card
            border.width: 1
            border.color: Theme.line
        }
        contentItem: ColumnLayout {
            spacing: 8
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: details.what.title || ""
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: (details.what.channel || "") + " · \u200E" + (details.what.startText || "") +
                      " - " + (details.what.stopText || "")
                horizontalAlignment: Text.AlignLeft
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: details.what.description || ""
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                maximumLineCount: 8
                elide: Text.ElideRight
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
            RecordProgrammeButton {
                focus: true
                channelId: details.what.guideId || ""
                channelName: details.what.channel || ""
                url: details.what.url || ""
                title: details.what.title || ""
                start: new Date((details.what.start || 0) * 1000)
                end: new Date((details.what.stop || 0) * 1000)
            }
        }
    }
}
