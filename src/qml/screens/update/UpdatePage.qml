import QtQuick
import QtQuick.Controls
import Ombrix

// The panel's offer of a new version, above every screen. A forced offer covers the screen and
// cannot be left; an optional one dims the screen behind and can be put off with "Later" or
// back. Blocks the pointer and the keys of the screens below while shown.
FocusScope {
    id: page
    objectName: "updatePage"

    // UpdateGate.offer: "force", "title", "text", "url", "min", "key"; empty for none.
    property var offer: ({})
    readonly property bool shown: offer.key !== undefined
    readonly property bool forced: offer.force === true
    // Fixed when the offer arrives, as the button opens what was offered.
    readonly property string url: offer.url || ""

    signal putOff()
    signal openRequested()

    function takeFocus() {
        if (!shown)
            return;
        // A forced offer without an address has no button: the page itself holds the keys.
        (page.url !== "" ? nowButton : !page.forced ? laterButton : page).forceActiveFocus();
    }

    visible: shown
    Accessible.role: Accessible.Dialog
    Accessible.name: titleText.text

    Rectangle {
        anchors.fill: parent
        color: page.forced ? Theme.bg : Qt.rgba(0, 0, 0, 0.54)
    }
    // Nothing below reacts to the pointer while the offer is up.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Keys.onEscapePressed: event => {
        event.accepted = true;
        if (!page.forced)
            page.putOff();
    }
    Keys.onPressed: event => {
        if (FocusNavigator.isArrow(event.key)) {
            FocusNavigator.move(buttons, event.key, buttons.LayoutMirroring.enabled);
            event.accepted = true;
        }
    }

    Flickable {
        anchors.centerIn: parent
        width: Math.min(560, parent.width - 32)
        height: Math.min(card.height, parent.height - 32)
        contentHeight: card.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: card
            width: parent.width
            height: column.implicitHeight + 2 * 28
            radius: 24
            color: Theme.current.surface
            border.width: 1
            border.color: Qt.rgba(Theme.current.primary.r, Theme.current.primary.g,
                                  Theme.current.primary.b, 0.4)

            Column {
                id: column
                anchors.centerIn: parent
                width: parent.width - 2 * 28
                spacing: 14

                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "system_update"
                    size: 56
                    color: Theme.current.accentText
                }
                Text {
                    id: titleText
                    objectName: "updateTitle"
                    textFormat: Text.PlainText
                    width: parent.width
                    text: page.offer.title || Tr.tr("updateTitle")
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: 26
                    font.bold: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "updateText"
                    textFormat: Text.PlainText
                    width: parent.width
                    visible: (page.offer.text || "") !== ""
                    text: page.offer.text || ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "updateVersions"
                    textFormat: Text.PlainText
                    width: parent.width
                    // The versions read left to right whatever the language.
                    text: Tr.tr("updateYours") + " " + ("\u200E" + UpdateGate.version + "\u200E") + "  ·  "
                          + Tr.tr("updateNeeded") + " " + ("\u200E" + (page.offer.min || "") + "\u200E")
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Flow {
                    id: buttons
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, implicitButtonsWidth)
                    spacing: 12
                    readonly property real implicitButtonsWidth:
                        (nowButton.visible ? nowButton.implicitWidth : 0)
                        + (laterButton.visible ? laterButton.implicitWidth : 0)
                        + (nowButton.visible && laterButton.visible ? spacing : 0)

                    ExitButton {
                        id: nowButton
                        objectName: "updateNow"
                        visible: page.url !== ""
                        implicitWidth: Math.max(150, implicitLabelWidth + 36)
                        implicitHeight: 50
                        label: Tr.tr("updateNow")
                        action: () => page.openRequested()
                    }
                    ExitButton {
                        id: laterButton
                        objectName: "updateLater"
                        visible: !page.forced
                        implicitWidth: Math.max(150, implicitLabelWidth + 36)
                        implicitHeight: 50
                        label: Tr.tr("updateLater")
                        action: () => page.putOff()
                    }
                }
            }
        }
    }
}
