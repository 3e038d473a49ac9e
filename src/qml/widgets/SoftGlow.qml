import QtQuick

// A soft glow around a rounded rectangle the size of this item, reaching glowRadius beyond
// it: one small stretched picture, the same for every tile of a look.
Item {
    id: glow

    property real glowRadius: 10
    // The rounded rectangle's own corner radius.
    property real radius: 0
    property color color: "black"

    readonly property int _radius: Math.max(0, Math.round(Math.min(radius, width / 2, height / 2)))
    readonly property int _glow: Math.max(0, Math.round(glowRadius))

    BorderImage {
        anchors.fill: parent
        anchors.margins: -glow._glow
        visible: glow.width > 0 && glow.height > 0 && glow.color.a > 0
        source: visible ? "image://glow/" + glow._radius + "/" + glow._glow + "/" +
                          glow.color.toString().slice(1)
                        : ""
        border.left: glow._radius + glow._glow
        border.right: glow._radius + glow._glow
        border.top: glow._radius + glow._glow
        border.bottom: glow._radius + glow._glow
    }
}
