import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Ombrix

// The full TV guide: channels down the start side, time across from it, each programme as wide
// as it lasts; everything is placed by anchors from the start side, so Arabic mirrors it whole.
// The keys move the focus through the controller's navigator; selecting the programme on now
// plays its channel, a past one the archive keeps plays it again, any other shows its details
// (with "Remind me" on a coming one).
BgScaffold {
    id: screen
    objectName: "guideScreen"

    readonly property bool phone: Math.min(width, height) < 600
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property real perMinute: phone ? 4 : 7
    readonly property int rowHeight: phone ? 56 : 72
    readonly property int channelWidth: phone ? 150 : 280
    readonly property int gap: 8
    readonly property alias controller: guide
    readonly property alias details: details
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
    function dayName(day, time) {
        if (day === 0)
            return Tr.tr("today");
        if (day === -1)
            return Tr.tr("yesterday");
        if (day === 1)
            return Tr.tr("tomorrow");
        return Tr.formatDate(new Date(time * 1000));
    }
    function select() {
        const what = guide.activate();
        if (what.action === "play" || what.action === "catchup")
            routes.player(what.items, what.index, true);
        else if (what.action === "details")
            details.show(what);
    }
    function focusRows() {
        rows.forceActiveFocus();
    }

    GuideController {
        id: guide
        objectName: "guideController"
        session: AccountSession
        locked: LockedCategories
        guide: XtreamGuide
        settings: Settings
        reminders: Reminders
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
    // Back from the player the focus lands on the screen itself: the keys are the rows'.
    onActiveFocusChanged: {
        if (activeFocus)
            rows.forceActiveFocus();
    }

    // Back, title, the day with its arrows and "Now"; below them the categories.
    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: screen.phone ? 12 : 24
        height: titleRow.height + 12 + categoryBar.height

        Keys.onPressed: event => {
            if (!FocusNavigator.isArrow(event.key))
                return;
            if (event.key === Qt.Key_Down && !categoryBar.activeFocus) {
                if (categoryBar.count > 0)
                    categoryBar.forceActiveFocus();
                else
                    screen.focusRows();
            } else if (event.key === Qt.Key_Down) {
                screen.focusRows();
            } else if (event.key === Qt.Key_Up && categoryBar.activeFocus) {
                nowButton.forceActiveFocus();
            } else if (!categoryBar.activeFocus) {
                FocusNavigator.move(titleRow, event.key, screen.mirrored);
            } else {
                return;
            }
            event.accepted = true;
        }

        RowLayout {
            id: titleRow
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 12

            BackButton {
                id: backButton
                action: () => screen.close()
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: Tr.tr("fullGuide")
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: screen.phone ? 20 : 26
                font.weight: Font.Black
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            FocusTile {
                id: previousDay
                objectName: "guidePreviousDay"
                implicitWidth: 44
                implicitHeight: 44
                radius: 22
                outlined: true
                Accessible.name: Tr.tr("previousDay")
                action: () => guide.navigator.previousDay()
                MaterialIcon {
                    anchors.centerIn: parent
                    name: screen.mirrored ? "chevron_right" : "chevron_left"
                    color: Theme.fg
                }
            }
            Text {
                objectName: "guideDay"
                Layout.minimumWidth: 110
                textFormat: Text.PlainText
                text: screen.dayName(guide.navigator.day, guide.navigator.time) + " · " +
                      screen.clock(guide.navigator.time)
                horizontalAlignment: Text.AlignHCenter
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            FocusTile {
                id: nextDay
                objectName: "guideNextDay"
                implicitWidth: 44
                implicitHeight: 44
                radius: 22
                outlined: true
                Accessible.name: Tr.tr("nextDay")
                action: () => guide.navigator.nextDay()
                MaterialIcon {
                    anchors.centerIn: parent
                    name: screen.mirrored ? "chevron_left" : "chevron_right"
                    color: Theme.fg
                }
            }
            DetailAction {
                id: nowButton
                objectName: "guideNow"
                icon: "schedule"
                label: Tr.tr("guideNow")
                horizontalPadding: 18
                verticalPadding: 10
                selected: guide.navigator.day === 0 &&
                          Math.abs(guide.navigator.time - guide.grid.now) < 60
                action: () => {
                    guide.navigator.goNow();
                    screen.focusRows();
                }
            }
        }

        ListView {
            id: categoryBar
            objectName: "guideCategories"
            anchors.top: titleRow.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            height: 46
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            model: guide.categories
            Accessible.role: Accessible.List
            Accessible.name: Tr.tr("categories")
            delegate: ChoiceTile {
                required property var modelData
                required property int index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                focus: ListView.isCurrentItem
                label: modelData.name
                selected: modelData.id === guide.categoryId
                focusScale: 1.0
                verticalPadding: 8
                action: () => {
                    categoryBar.currentIndex = index;
                    guide.selectCategory(modelData.id);
                }
            }
        }
    }

    // The half-hour marks over the programmes, from the start side.
    Item {
        id: timeBar
        anchors.top: header.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: (screen.phone ? 12 : 24) + screen.channelWidth + screen.gap
        anchors.rightMargin: screen.phone ? 12 : 24
        height: 28
        clip: true
        Repeater {
            model: Math.ceil(screen.grid.windowMinutes / 30)
            Item {
                required property int index
                anchors.left: parent.left
                anchors.leftMargin: index * 30 * screen.perMinute
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 30 * screen.perMinute
                Rectangle {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: 1
                    height: 8
                    color: Theme.line
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 6
                    anchors.top: parent.top
                    textFormat: Text.PlainText
                    text: screen.clock(screen.grid.windowStart + index * 1800)
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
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
        anchors.leftMargin: screen.phone ? 12 : 24
        anchors.rightMargin: screen.phone ? 12 : 24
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
                    if (categoryBar.count > 0)
                        categoryBar.forceActiveFocus();
                    else
                        nowButton.forceActiveFocus();
                    break;
                }
                n.up();
                break;
            case Qt.Key_Down: n.down(); break;
            case Qt.Key_PageUp: n.pageUp(); break;
            case Qt.Key_PageDown: n.pageDown(); break;
            case Qt.Key_Home: n.goNow(); break;
            case Qt.Key_Comma: n.previousDay(); break;
            case Qt.Key_Period: n.nextDay(); break;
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

            GuideChannelCell {
                id: channel
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                width: screen.channelWidth
                name: row.name
                number: row.number
                logo: row.logo
                focusedRow: row.focusedRow && rows.activeFocus
                phone: screen.phone
            }

            Item {
                id: programmes
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: channel.right
                anchors.leftMargin: screen.gap
                anchors.right: parent.right
                clip: true
                function choose(programme) {
                    guide.navigator.focus(row.index, Math.max(programme.start,
                                                              screen.grid.windowStart));
                    screen.focusRows();
                    screen.select();
                }
                // The programme under a tap: its minute counted from the start side.
                TapHandler {
                    onTapped: (point) => {
                        const fromStart = screen.mirrored ? programmes.width - point.position.x
                                                          : point.position.x;
                        const at = screen.grid.windowStart + fromStart / screen.perMinute * 60;
                        const cells = row.cells;
                        for (let i = 0; i < cells.length; ++i)
                            if (cells[i].start <= at && at < cells[i].stop)
                                programmes.choose(cells[i]);
                    }
                }
                Repeater {
                    model: row.cells
                    GuideProgrammeCell {
                        channelName: row.name
                        perMinute: screen.perMinute
                        focusedRow: row.focusedRow && rows.activeFocus
                        focusTime: screen.nav.time
                        onChosen: programme => programmes.choose(programme)
                    }
                }
            }
        }
    }

    // The present, across the rows, at its minute from the start side.
    Item {
        anchors.top: timeBar.top
        anchors.bottom: rows.bottom
        anchors.left: timeBar.left
        anchors.right: timeBar.right
        clip: true
        Rectangle {
            objectName: "guideNowLine"
            readonly property real at: (screen.grid.now - screen.grid.windowStart) / 60 *
                                       screen.perMinute
            visible: at >= 0 && at <= parent.width
            anchors.left: parent.left
            anchors.leftMargin: at
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 2
            color: Theme.error
        }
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

    ProgrammeDetails {
        id: details
        rightToLeft: screen.mirrored
        onClosed: screen.focusRows()
        onToggleReminder: reminded = guide.toggleReminder(programme)
    }
}
