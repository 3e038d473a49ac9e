import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Ombrix

// Today's top football matches from the panel, grouped by league, refreshed every minute while
// open.
BgScaffold {
    id: screen
    objectName: "matchesScreen"

    readonly property bool phone: Math.min(width, height) < 600
    readonly property alias controller: controller

    function close() {
        if (StackView.view && StackView.view.depth > 1)
            StackView.view.pop();
    }

    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("matches")

    MatchesController {
        id: controller
        objectName: "matchesController"
        panelSync: PanelSync
        translator: Translator
    }

    // Leaving ends the refreshes at once, before the page's exit transition.
    StackView.onDeactivating: controller.stop()
    StackView.onActivated: {
        if (list.count > 0)
            list.takeFocus();
        else
            backButton.forceActiveFocus();
    }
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
            id: backButton
            action: () => screen.close()
            KeyNavigation.down: list.count > 0 ? list : null
        }
        MaterialIcon {
            name: "sports_soccer"
            size: 28
            color: Theme.current.accentText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Tr.tr("matches") + " · " + Tr.tr("today")
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: screen.phone ? 20 : 26
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "matchesUpdated"
            textFormat: Text.PlainText
            visible: !screen.phone && controller.updatedText !== ""
            text: Tr.tr("updatedAt") + " " + controller.updatedText
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: screen.phone ? 8 : 24
        anchors.rightMargin: screen.phone ? 8 : 24

        BusyIndicator {
            objectName: "matchesLoading"
            anchors.centerIn: parent
            visible: controller.state === "loading"
            running: visible
        }

        Column {
            objectName: "matchesMessage"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12
            visible: ["error", "off", "empty"].includes(controller.state)

            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: controller.state === "error" ? "wifi_off" : "sports_soccer"
                size: 56
                color: Theme.muted
            }
            Text {
                objectName: "matchesMessageText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.tr(controller.state === "error" ? "matchesError"
                            : controller.state === "off" ? "matchesOff" : "noMatches")
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 16
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ListView {
            id: list
            objectName: "matchesList"
            anchors.fill: parent
            visible: controller.state === "list"
            model: controller.matches
            clip: true
            spacing: 8
            bottomMargin: 24
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds

            // The first match of the first league, once the list is first shown.
            function takeFocus() {
                const first = controller.matches.matchRow(-1, 1);
                if (first < 0)
                    return;
                currentIndex = first;
                positionViewAtBeginning();
                forceActiveFocus();
            }

            onCountChanged: if (count > 0 && !screen._focusedOnce && screen.StackView.status
                                === StackView.Active) {
                screen._focusedOnce = true;
                takeFocus();
            }

            // Headers cannot take the keys: the arrows skip over them.
            Keys.onUpPressed: event => event.accepted = _step(-1)
            Keys.onDownPressed: event => event.accepted = _step(1)
            function _step(delta) {
                const row = controller.matches.matchRow(currentIndex, delta);
                if (row >= 0) {
                    currentIndex = row;
                    return true;
                }
                if (delta > 0)
                    return false;
                positionViewAtBeginning();
                backButton.forceActiveFocus();
                return true;
            }

            delegate: MatchRow {
                width: ListView.view.width
                phone: screen.phone
                focus: ListView.isCurrentItem
            }
        }
    }

    property bool _focusedOnce: false
}
