import QtQuick
import QtQuick.Controls
import Ombrix

// The frame of a movie or series page: the app background, the page's content once its
// details are there, the spinner or the error with "Retry" before, with a way back meanwhile.
// The content offers focusMain(), which gives the focus to its main action.
FocusScope {
    id: page

    property bool loading: false
    property string error: ""
    property Component content: null
    readonly property alias item: async.item

    signal retry()

    function focusMain() {
        if (async.phase === "content" && async.item)
            async.item.focusMain();
        else if (async.phase === "error")
            async.forceActiveFocus();
        else
            back.forceActiveFocus();
    }

    function goBack() {
        if (page.StackView.view && page.StackView.view.depth > 1)
            page.StackView.view.pop();
    }

    StackView.onActivated: focusMain()

    BgScaffold {
        anchors.fill: parent
    }

    AsyncView {
        id: async
        anchors.fill: parent
        focus: true
        loading: page.loading
        error: page.error
        content: page.content
        onRetry: page.retry()
        onPhaseChanged: Qt.callLater(page.focusMain)
    }

    FocusTile {
        id: back
        objectName: "pageBackButton"
        visible: async.phase !== "content"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: 8
        anchors.leftMargin: 32
        width: 44
        height: 44
        radius: 22
        color: Theme.chip
        flat: true
        focusScale: 1.1
        action: () => page.goBack()
        Accessible.name: Tr.tr("back")

        MaterialIcon {
            anchors.centerIn: parent
            name: page.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
            size: 22
            color: Theme.fg
        }
    }
}
