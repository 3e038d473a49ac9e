import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ombrix

// A programme's details over the guide: title, channel and times, its description (all as
// the guide sent them, plain text) and its actions.
Popup {
    id: details
    objectName: "guideDetails"

    property var programme: ({})
    // The overlay it sits in is outside the screens: the direction is passed on.
    property bool rightToLeft: false
    property bool reminded: false
    readonly property alias actions: actions

    signal toggleReminder()

    function show(what) {
        programme = what;
        reminded = what.reminded === true;
        open();
    }
    function clock(seconds) {
        return Qt.formatTime(new Date(seconds * 1000), "hh:mm");
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 640, 640)
    modal: true
    focus: true
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: Qt.callLater(actions.focusFirst)

    background: Rectangle {
        radius: 22
        color: Theme.card
        border.color: Theme.line
    }

    contentItem: ColumnLayout {
        id: body
        spacing: 10
        LayoutMirroring.enabled: details.rightToLeft
        LayoutMirroring.childrenInherit: true
        Accessible.role: Accessible.Dialog
        Accessible.name: details.programme.title || ""
        Keys.onPressed: event => {
            if (FocusNavigator.isArrow(event.key)) {
                FocusNavigator.move(body, event.key, body.LayoutMirroring.enabled);
                event.accepted = true;
            }
        }

        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: details.programme.title || ""
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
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
            text: (details.programme.channel || "") + " · " +
                  details.clock(details.programme.start || 0) + " – " +
                  details.clock(details.programme.stop || 0)
            horizontalAlignment: Text.AlignLeft
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            visible: text !== ""
            textFormat: Text.PlainText
            text: details.programme.description || ""
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            maximumLineCount: 8
            elide: Text.ElideRight
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ProgrammeActions {
            id: actions
            Layout.topMargin: 8
            programme: details.programme
            reminded: details.reminded
            onToggleReminder: details.toggleReminder()
            onCloseRequested: details.close()
        }
    }
}
