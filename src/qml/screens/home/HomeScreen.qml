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

                objectName: "section_" + modelData
                anchors.fill: parent
                active: sections.visited[index]
                visible: sections.current === index
                // Hidden sections keep their state but take no focus and no keys.
                enabled: visible
                focus: visible
                sourceComponent: index === 0 ? homeTab : modelData === "live" ? liveSection
                                 : modelData === "settings" ? settingsSection
                                 : modelData === "movie" ? movieSection
                                 : modelData === "series" ? seriesSection
                                 : modelData === "downloads" ? downloadsSection : unbuilt

                Component {
                    id: unbuilt
                    UnbuiltSection {
                        sectionId: page.modelData
                        navigator: home.navigator
                        phone: home.phone
                    }
                }
            }
        }

        Component {
            id: liveSection
            LiveScreen {
                navigator: home.navigator
            }
        }

        Component {
            id: settingsSection
            SettingsScreen {
                navigator: home.navigator
                phone: home.phone
            }
        }

        Component {
            id: movieSection
            VodScreen {
                navigator: home.navigator
            }
        }

        Component {
            id: seriesSection
            SeriesScreen {
                navigator: home.navigator
            }
        }

        Component {
            id: downloadsSection
            DownloadsScreen {
                navigator: home.navigator
                phone: home.phone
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
