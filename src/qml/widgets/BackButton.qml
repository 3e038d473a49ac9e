import QtQuick
import Ombrix

// The round back arrow of a screen's header, pointing to where the reading starts.
FocusTile {
    id: button
    objectName: "backButton"

    implicitWidth: 48
    implicitHeight: 48
    radius: 24
    Accessible.name: Tr.tr("back")

    MaterialIcon {
        anchors.centerIn: parent
        name: button.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
        color: Theme.fg
    }
}
