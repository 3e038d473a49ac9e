import QtQuick
import QtQuick.Controls
import Ombrix.Services

// The root of every screen: direction from the language, appearance from the settings, and the
// route stack of the whole program.
Item {
    id: root

    readonly property bool dark: Settings.appearance === "dark"
                                 || (Settings.appearance === "system" && SystemAppearance.dark)

    LayoutMirroring.enabled: Settings.language === "ar"
    LayoutMirroring.childrenInherit: true

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        focus: true
        initialItem: StartInfoPage {
            dark: root.dark
        }
        Keys.onEscapePressed: event => {
            if (navigator.depth > 1) {
                navigator.pop();
                event.accepted = true;
            }
        }
    }
}
