import QtQuick
import QtQuick.Controls
import Ombrix

// The page of an active account: six sections stacked, one shown, and the floating tab bar.
// A section's page is built on its first visit and then kept with its state while hidden.
BgScaffold {
    id: home
    objectName: "homeScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("home")

    property StackView navigator: StackView.view
    // Handed to the pages that switch sections.
    readonly property HomeSections homeSections: sections
    readonly property bool phone: Browse.isPhone(width, height)
    readonly property bool exitOpen: _exitDialog?.opened ?? false
    // The screens of the sections past home, by id; any other id is a section still to come.
    readonly property var _sectionFiles: ({
        live: "../live/LiveScreen.qml",
        settings: "../settings/SettingsScreen.qml",
        movie: "../vod/VodScreen.qml",
        series: "../vod/SeriesScreen.qml",
        downloads: "../downloads/DownloadsScreen.qml"
    })
    // The ones that follow home's phone layout (the others work it out themselves).
    readonly property var _phoneSections: ["settings", "downloads"]
    // Made the first time back is pressed on home.
    property ExitDialog _exitDialog: null

    function go(id) {
        sections.go(id);
    }

    // The focus goes to the shown section's first control.
    function focusInitial() {
        const page = pages.itemAt(sections.current);
        if (page && page.item && page.item.focusInitial)
            page.item.focusInitial();
        else if (page)
            page.forceActiveFocus();
    }

    // Back: from a section to home; on home, the confirmation before the app closes.
    function back() {
        if (sections.back())
            Qt.callLater(home.focusInitial);
        else {
            rememberFocus();
            if (!_exitDialog)
                _exitDialog = exitDialogComponent.createObject(home);
            _exitDialog.ask();
        }
    }

    // Coming back from a screen on top, the focus returns to the control that opened it.
    // (The route calls these: this screen, or the start screen that holds it.)
    property Item _lastFocus: null
    function rememberFocus() {
        _lastFocus = Window.activeFocusItem;
    }
    function restoreFocus() {
        if (_owns(_lastFocus) && _lastFocus.visible && _lastFocus.enabled)
            _lastFocus.forceActiveFocus();
        else
            focusInitial();
    }
    function _owns(item) {
        for (let p = item; p; p = p.parent) {
            if (p === home)
                return true;
        }
        return false;
    }
    StackView.onDeactivating: rememberFocus()
    StackView.onActivated: restoreFocus()

    HomeSections {
        id: sections
        onLiveReentered: Browse.enterLiveTab()
        onCurrentChanged: Qt.callLater(home.focusInitial)
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true;
            home.back();
        }
    }

    Item {
        id: stack
        anchors.fill: parent

        Repeater {
            id: pages
            model: sections.ids

            Loader {
                id: page
                required property int index
                required property string modelData
                readonly property bool visited: sections.visited[index]

                // A section's screen is compiled and made on its first visit: home's first
                // frame loads none of their files.
                function _load() {
                    if (!visited || status !== Loader.Null)
                        return;
                    if (index === 0) {
                        sourceComponent = homeTab;
                        return;
                    }
                    const file = home._sectionFiles[modelData];
                    const initial = { navigator: home.navigator };
                    if (!file || home._phoneSections.includes(modelData))
                        initial.phone = home.phone;
                    if (!file)
                        initial.sectionId = modelData;
                    setSource(Qt.resolvedUrl(file ?? "UnbuiltSection.qml"), initial);
                }

                objectName: "section_" + modelData
                anchors.fill: parent
                visible: sections.current === index
                // Hidden sections keep their state but take no focus and no keys.
                enabled: visible
                focus: visible
                onVisitedChanged: _load()
                Component.onCompleted: _load()
                onLoaded: {
                    if (index === 0)
                        return;
                    item.navigator = Qt.binding(() => home.navigator);
                    if (!home._sectionFiles[modelData] || home._phoneSections.includes(modelData))
                        item.phone = Qt.binding(() => home.phone);
                }
            }
        }

        Component {
            id: homeTab
            HomeTab {
                navigator: home.navigator
                phone: home.phone
                homeSections: home.homeSections
            }
        }
    }

    HomeTabBar {
        objectName: "tabBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        ids: sections.ids
        current: sections.current
        phone: home.phone
        onChosen: id => sections.go(id)
    }

    Component {
        id: exitDialogComponent
        ExitDialog {
            onAnswered: yes => {
                if (yes)
                    Qt.quit();
                else
                    home.restoreFocus();
            }
        }
    }
}
