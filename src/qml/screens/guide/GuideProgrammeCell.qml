import QtQuick
import Ombrix

// One programme of a guide row, as wide as it lasts from where it starts: placed by anchors
// from the row's start side, so it runs right to left in Arabic. The one on now is in the
// accent's light colour, a past one the archive keeps carries the catch-up mark, and the
// focused one a ring. Taps are the row's (one handler for all its cells).
Rectangle {
    id: cell

    required property var modelData
    property string channelName
    property real perMinute: 7
    property bool focusedRow: false
    property real focusTime: 0
    readonly property bool focused: focusedRow && modelData.start <= focusTime &&
                                    focusTime < modelData.stop

    signal chosen(var programme)

    anchors.left: parent.left
    anchors.leftMargin: modelData.x * perMinute
    anchors.top: parent.top
    anchors.bottom: parent.bottom
    anchors.topMargin: 4
    anchors.bottomMargin: 4
    width: Math.max(2, modelData.width * perMinute - 3)
    radius: 8
    // The one on now takes the program's selected look (its colours are paired for contrast).
    readonly property color onNowFill: Theme.dark ? Theme.accentLight : Theme.night
    readonly property color onNowText: Theme.dark ? Theme.night : Theme.accentLight
    color: modelData.current ? onNowFill : focused ? Theme.chip : Theme.card

    // The focus ring: the accent at the edge, or, on the one on now (whose fill is the accent's
    // own light colour), a ring of its text colour inside it.
    Rectangle {
        visible: cell.focused
        anchors.fill: parent
        anchors.margins: cell.modelData.current ? 4 : 0
        radius: cell.radius - anchors.margins
        color: "transparent"
        border.width: 3
        border.color: cell.modelData.current ? cell.onNowText : Theme.accent
    }

    Accessible.role: Accessible.Button
    Accessible.name: channelName + ", " + modelData.title + ", " + modelData.times +
                     (modelData.catchup ? ", " + Tr.tr("watchAgain") : "")
    Accessible.focused: focused
    Accessible.onPressAction: chosen(modelData)

    // Made only where it shows: a row holds many cells and most have none.
    Loader {
        id: mark
        active: cell.modelData.catchup
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: MaterialIcon {
            name: "history"
            size: 18
            color: cell.modelData.current ? cell.onNowText : Theme.current.accentText
        }
    }
    Text {
        anchors.left: cell.modelData.catchup ? mark.right : parent.left
        anchors.leftMargin: cell.modelData.catchup ? 4 : 8
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: cell.modelData.title
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
        color: cell.modelData.current ? cell.onNowText
                                      : cell.modelData.past && !cell.focused ? Theme.muted : Theme.fg
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: cell.modelData.current || cell.focused ? Font.DemiBold : Font.Normal
    }
}
