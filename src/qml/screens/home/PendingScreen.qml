import QtQuick
import QtQuick.Controls
import Ombrix

// A route this version does not have yet (player, detail pages, search): its title, a plain
// statement and the way back.
BgScaffold {
    id: screen
    objectName: "pendingScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: title

    property string title

    StackView.onActivated: backButton.forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true;
            screen.StackView.view.pop();
        }
    }

    FocusTile {
        id: backButton
        objectName: "backButton"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 24
        width: 48
        height: 48
        radius: 24
        Accessible.name: Tr.tr("back")
        action: () => screen.StackView.view.pop()

        MaterialIcon {
            anchors.centerIn: parent
            // The arrow points to where the reading starts.
            name: screen.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
            color: Theme.fg
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 96
        spacing: 14

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: screen.title
            elide: Text.ElideRight
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.weight: Font.Black
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.tr("notYetAvailable")
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 18
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
