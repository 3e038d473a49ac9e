import QtQuick
import Ombrix

// Sign-in from a phone: the pairing link as a QR code with the code itself and its countdown.
// Display only; the pairing runs in PairController and ends in `paired`.
Rectangle {
    id: card
    objectName: "pairCard"
    Accessible.role: Accessible.Grouping
    Accessible.name: Tr.tr("pairTitle")

    readonly property alias controller: pairing

    signal paired(string username, string password, string code)

    implicitWidth: 250
    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: Theme.current.pairCard
    border.width: 1
    border.color: Theme.dark ? "#2E2F35" : "#E9E3D6"

    PairController {
        id: pairing
        objectName: "pairController"
        panelSync: PanelSync
        onPaired: (username, password, code) => card.paired(username, password, code)
        Component.onCompleted: requestCode()
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        width: parent.width - 32
        spacing: 10

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            MaterialIcon {
                name: "smartphone"
                size: 22
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: Tr.tr("pairTitle")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.current.pairText
                font.pixelSize: 17
                font.weight: Font.Black
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: Tr.tr("pairHint")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.current.pairMuted
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item {
            width: 150
            height: 150
            anchors.horizontalCenter: parent.horizontalCenter

            QrCodeItem {
                objectName: "pairQr"
                anchors.fill: parent
                visible: pairing.code !== ""
                text: pairing.code !== "" ? pairing.url : ""
                // The picture's content, for whoever cannot scan it.
                Accessible.role: Accessible.Graphic
                Accessible.name: text
            }
            Text {
                objectName: "pairLoading"
                textFormat: Text.PlainText
                anchors.fill: parent
                visible: pairing.code === ""
                text: Tr.tr("pairLoading")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.current.pairMuted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
            }
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: pairing.code !== ""
            text: Tr.tr("pairOr").replace("{url}", pairing.page)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.current.pairMuted
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "pairCode"
            textFormat: Text.PlainText
            width: parent.width
            visible: pairing.code !== ""
            text: pairing.code
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.current.pairText
            font.pixelSize: 26
            font.weight: Font.Black
            font.letterSpacing: 5
            horizontalAlignment: Text.AlignHCenter
            LayoutMirroring.enabled: false
        }

        Text {
            objectName: "pairWait"
            textFormat: Text.PlainText
            width: parent.width
            visible: pairing.code !== ""
            text: Tr.tr("pairWait").replace("{t}", pairing.remaining)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.current.pairWait
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
