import QtQuick
import QtQuick.Controls
import Ombrix

// Home until the browse screens exist: the current account and the account button.
BgScaffold {
    id: home
    objectName: "homeScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("home")

    property StackView navigator: StackView.view

    // The focus starts on the account button, also when the screen comes back to the top.
    function focusInitial() {
        accountButton.forceActiveFocus();
    }

    StackView.onActivated: focusInitial()

    AccountSummary {
        id: summary
        appState: AppState
    }

    Row {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 20

        BrandMark {
            size: 40
            brandLogo: AppState.brandLogo
        }
    }

    AccountButton {
        id: accountButton
        navigator: home.navigator
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
    }

    Column {
        anchors.centerIn: parent
        spacing: 10

        Text {
            objectName: "homeAccountName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: summary.name
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.fg
            font.pixelSize: 34
            font.bold: true
        }
        Text {
            objectName: "homeUsername"
            anchors.horizontalCenter: parent.horizontalCenter
            text: summary.username
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.muted
            font.pixelSize: 18
        }
    }
}
