import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Ombrix

// The full TV guide: channels down the start side, time across, each programme as wide as it
// lasts. The keys move the focus through the controller's navigator; selecting the programme
// on now plays its channel, a past one the archive keeps plays it again, any other shows its
// details.
BgScaffold {
    id: screen
    objectName: "guideScreen"

    readonly property bool phone: Math.min(width, height) < 600
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property real perMinute: phone ? 4 : 7
    readonly property int rowHeight: phone ? 56 : 72
    readonly property int channelWidth: phone ? 140 : 260
    readonly property alias controller: guide
    readonly property var grid: guide.grid
    readonly property var nav: guide.navigator

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("fullGuide")

    function close() {
        if (StackView.view && StackView.view.depth > 1)
            StackView.view.pop();
    }
    function clock(seconds) {
        return Qt.formatTime(new Date(seconds * 1000), "hh:mm");
    }
    function select() {
        const what = guide.activate();
        if (what.action === "play" || what.action === "catchup")
            routes.player(what.items, what.index, true);
        else if (what.action === "details")
            details.show(what);
    }

    GuideController {
        id: guide
        objectName: "guideController"
        session: AccountSession
        locked: LockedCategories
        guide: XtreamGuide
        settings: Settings
    }
    Binding {
        target: guide.navigator
        property: "mirrored"
        value: screen.mirrored
    }
    Binding {
        target: guide.navigator
        property: "rowsPerPage"
        value: Math.max(1, Math.floor(rows.height / screen.rowHeight))
    }
    Routes {
        id: routes
        navigator: screen.StackView.view
    }
    Connections {
        target: guide.navigator
        function onFocusChanged() {
            rows.positionViewAtIndex(guide.navigator.row, ListView.Contain);
        }
    }

    StackView.onActivated: rows.forceActiveFocus()

    RowLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: screen.phone ? 12 : 24
        spacing: 12

        BackButton {
            id: backButton
            action: () => screen.close()
        }
        Text {
            textFormat: Text.PlainText
            text: Tr.tr("fullGuide")
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: screen.phone ? 20 : 26
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ListView {
            id: categoryBar
            objectName: "guideCategories"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: guide.categories
            delegate: Button {
                required property var modelData
                text: modelData.name
                highlighted: modelData.id === guide.categoryId
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.name
                Accessible.onPressAction: guide.selectCategory(modelData.id)
                onClicked: guide.selectCategory(modelData.id)
                Keys.onDownPressed: rows.forceActiveFocus()
            }
        }
        Button {
            id: nowButton
            objectName: "guideNow"
            text: Tr.tr("guideNow")
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: {
                guide.navigator.goNow();
                rows.forceActiveFocus();
            }
        }
    }

    // The half-hour marks over the programmes.
    Item {
        id: timeBar
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: screen.mirrored ? 0 : screen.channelWidth
        anchors.rightMargin: screen.mirrored ? screen.channelWidth : 0
        height: 28
        clip: true
        Repeater {
            model: Math.ceil(screen.grid.windowMinutes / 30)
            Text {
                required property int index
                readonly property real at: index * 30 * screen.perMinute
                x: screen.mirrored ? timeBar.width - at - width : at
                textFormat: Text.PlainText
                text: screen.clock(screen.grid.windowStart + index * 1800)
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }

    ListView {
        id: rows
        objectName: "guideRows"
        anchors.top: timeBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        focus: true
        model: screen.grid
        cacheBuffer: screen.rowHeight * 2
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.Table
        Accessible.name: Tr.tr("fullGuide")

        Keys.onPressed: event => {
            const n = guide.navigator;
            switch (event.key) {
            case Qt.Key_Left: n.left(); break;
            case Qt.Key_Right: n.right(); break;
            case Qt.Key_Up:
                if (n.row === 0) {
                    nowButton.forceActiveFocus();
                    break;
                }
                n.up();
                break;
            case Qt.Key_Down: n.down(); break;
            case Qt.Key_PageUp: n.pageUp(); break;
            case Qt.Key_PageDown: n.pageDown(); break;
            case Qt.Key_Home: n.goNow(); break;
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Select: screen.select(); break;
            case Qt.Key_Escape:
            case Qt.Key_Back: screen.close(); break;
            default: return;
            }
            event.accepted = true;
        }

        delegate: Item {
            id: row
            required property int index
            required property string name
            required property var number
            required property string logo
            required property var cells
            readonly property bool focusedRow: index === screen.nav.row
            width: rows.width
            height: screen.rowHeight

            RowLayout {
                id: channel
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: screen.channelWidth
                spacing: 8
                NetImage {
                    Layout.preferredWidth: screen.rowHeight - 16
                    Layout.preferredHeight: screen.rowHeight - 16
                    url: row.logo
                    fit: "contain"
                    placeholder: "live_tv"
                }
                Text {
                    textFormat: Text.PlainText
                    text: String(row.number)
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: row.name
                    elide: Text.ElideRight
                    color: row.focusedRow ? Theme.fg : Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: screen.phone ? 14 : 17
                    font.weight: row.focusedRow ? Font.Bold : Font.Normal
                }
            }

            Item {
                id: programmes
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: channel.right
                anchors.right: parent.right
                clip: true
                Repeater {
                    model: row.cells
                    Rectangle {
                        required property var modelData
                        readonly property bool focused: row.focusedRow &&
                            modelData.start <= screen.nav.time && screen.nav.time < modelData.stop
                        readonly property real at: modelData.x * screen.perMinute
                        x: screen.mirrored ? programmes.width - at - width : at
                        y: 4
                        width: Math.max(2, modelData.width * screen.perMinute - 3)
                        height: parent.height - 8
                        radius: 6
                        color: modelData.current ? Theme.accentLight : Theme.card
                        opacity: modelData.past && !modelData.catchup ? 0.6 : 1
                        border.width: focused ? 3 : 0
                        border.color: Theme.accent
                        Accessible.role: Accessible.Button
                        Accessible.name: row.name + ", " + modelData.title + ", " +
                                         screen.clock(modelData.start) + " – " +
                                         screen.clock(modelData.stop) +
                                         (modelData.catchup ? ", " + Tr.tr("watchAgain") : "")
                        Accessible.focused: focused
                        Accessible.onPressAction: choose()
                        function choose() {
                            guide.navigator.focus(row.index, Math.max(modelData.start,
                                                                      screen.grid.windowStart));
                            screen.select();
                        }
                        Row {
                            anchors.fill: parent
                            anchors.margins: 8
                            spacing: 4
                            MaterialIcon {
                                visible: modelData.catchup
                                name: "history"
                                size: 18
                                color: Theme.muted
                            }
                            Text {
                                width: parent.width - (modelData.catchup ? 22 : 0)
                                textFormat: Text.PlainText
                                text: modelData.title
                                elide: Text.ElideRight
                                color: Theme.fg
                                font.family: Theme.fontFamily
                                font.pixelSize: screen.phone ? 13 : 16
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: parent.choose()
                        }
                    }
                }
            }
        }
    }

    // The present, across the rows.
    Rectangle {
        readonly property real at: (screen.grid.now - screen.grid.windowStart) / 60 * screen.perMinute
        visible: at >= 0 && at <= timeBar.width
        x: screen.mirrored ? timeBar.x + timeBar.width - at : timeBar.x + at
        anchors.top: timeBar.top
        anchors.bottom: parent.bottom
        width: 2
        color: Theme.error
    }

    Text {
        anchors.centerIn: rows
        visible: !guide.loading && screen.grid.count === 0
        textFormat: Text.PlainText
        text: Tr.tr("guideEmpty")
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 18
    }

    // A coming programme's details.
    Popup {
        id: details
        objectName: "guideDetails"
        property var what: ({})
        function show(w) {
            what = w;
            open();
        }
        anchors.centerIn: parent
        width: Math.min(screen.width - 48, 640)
        modal: true
        focus: true
        onClosed: rows.forceActiveFocus()
        contentItem: ColumnLayout {
            spacing: 8
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: details.what.title || ""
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
                text: (details.what.channel || "") + " · " + screen.clock(details.what.start || 0) +
                      " – " + screen.clock(details.what.stop || 0)
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: details.what.description || ""
                wrapMode: Text.Wrap
                maximumLineCount: 8
                elide: Text.ElideRight
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
        }
    }
}
