import QtQuick

// The thin watched-so-far bar over a partly watched poster.
Item {
    id: bar

    // From 0 to 1; values outside are held at the ends.
    property real value: 0

    implicitHeight: 4
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.round(Math.max(0, Math.min(1, value)) * 100) + "%"

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.6)
    }
    Rectangle {
        objectName: "progressFill"
        anchors.left: parent.left
        height: parent.height
        width: parent.width * Math.max(0, Math.min(1, isNaN(bar.value) ? 0 : bar.value))
        color: "#E85D4A"
    }
}
