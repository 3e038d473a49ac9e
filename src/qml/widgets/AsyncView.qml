import QtQuick
import Ombrix

// A pane whose content loads: a spinner while it does, the error with "Retry" when it failed,
// "Nothing here" when it came back empty, else the content.
FocusScope {
    id: pane

    property bool loading: false
    // A translation key such as "invalidLogin", or a text shown as it is; empty: no error.
    property string error: ""
    property bool empty: false
    property Component content: null
    readonly property alias item: loader.item
    // One of "loading", "error", "empty", "content".
    readonly property string phase: loading ? "loading" : error !== "" ? "error" : empty ? "empty" : "content"

    signal retry()

    Spinner {
        objectName: "asyncSpinner"
        visible: pane.phase === "loading"
        anchors.centerIn: parent
        width: 36
        height: 36
        strokeWidth: 3.5
        color: Theme.current.accentText
        Accessible.role: Accessible.Animation
        Accessible.name: Tr.tr("infoLoading")
    }

    Column {
        objectName: "asyncError"
        visible: pane.phase === "error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 12

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "cloud_off"
            size: 48
            color: Theme.muted
        }
        Text {
            objectName: "asyncMessage"
            textFormat: Text.PlainText
            width: parent.width
            // Tr gives a text that is not a key back unchanged.
            text: Tr.tr(pane.error)
            color: Theme.fg
            font.pixelSize: 15
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        FocusTile {
            id: retry
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            filled: true
            radius: 16
            horizontalPadding: 22
            verticalPadding: 10
            // Takes the focus only when the error shows: a hidden tile is not a focus target.
            focus: pane.phase === "error"
            action: () => pane.retry()
            Accessible.name: Tr.tr("retry")

            Text {
                textFormat: Text.PlainText
                text: Tr.tr("retry")
                color: retry.foreground
                font.pixelSize: 15
                font.bold: true
            }
        }
    }

    Text {
        objectName: "asyncEmpty"
        textFormat: Text.PlainText
        visible: pane.phase === "empty"
        anchors.centerIn: parent
        text: Tr.tr("noItems")
        color: Theme.muted
        font.pixelSize: 15
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: pane.phase === "content" && pane.content !== null
        visible: active
        focus: active
        sourceComponent: pane.content
    }
}
