import QtQuick
import Ombrix

// The frame of every full screen: the page background of the appearance in force.
Item {
    id: scaffold

    default property alias content: body.data

    Rectangle {
        anchors.fill: parent
        color: Theme.bg

        Behavior on color {
            ColorAnimation { duration: 200; easing.type: Easing.Linear }
        }
    }

    // A desktop window has no unsafe edges, so the content fills the page.
    Item {
        id: body
        anchors.fill: parent
    }
}
