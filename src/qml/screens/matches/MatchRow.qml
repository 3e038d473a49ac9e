import QtQuick
import QtQuick.Layouts
import Ombrix

// One row of the matches list: a league's header, or a match with its status, the two teams
// around the score and the broadcast note. Match rows take the focus only so the remote can
// scroll through them.
Item {
    id: row

    required property int index
    required property bool header
    required property string league
    required property string home
    required property string away
    required property bool live
    required property string statusKind
    required property string statusText
    required property string homeGoals
    required property string awayGoals
    required property bool scoreKnown
    required property string note
    property bool phone: false

    readonly property color liveRed: "#E5484D"

    implicitHeight: header ? title.implicitHeight + 16 : tile.implicitHeight
    objectName: header ? "league_" + index : "match_" + index

    RowLayout {
        id: title
        visible: row.header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 8

        MaterialIcon {
            name: "emoji_events"
            size: 22
            color: Theme.current.accentText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.league
            elide: Text.ElideRight
            color: Theme.fg
            font.family: Theme.fontFamily
            font.pixelSize: row.phone ? 16 : 19
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    FocusTile {
        id: tile
        visible: !row.header
        anchors.left: parent.left
        anchors.right: parent.right
        focus: true
        flat: false
        color: Theme.card
        radius: 16
        focusScale: 1.01
        horizontalPadding: row.phone ? 8 : 14
        verticalPadding: 10
        // Activating a match does nothing: there is nothing to open.
        action: () => {}
        Accessible.name: [status.text, row.home,
                          row.scoreKnown ? row.homeGoals + " - " + row.awayGoals : "-",
                          row.away, row.note].filter(part => part !== "").join(", ")

        ColumnLayout {
            width: parent.width
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Item {
                    Layout.preferredWidth: row.phone ? 66 : 110
                    Layout.preferredHeight: pill.height

                    Rectangle {
                        id: pill
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(parent.width, status.implicitWidth + (row.live ? 26 : 0))
                        height: status.implicitHeight + 8
                        radius: height / 2
                        color: row.live ? Qt.rgba(0.898, 0.282, 0.302, 0.14) : "transparent"

                        Rectangle {
                            visible: row.live
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 4
                            color: row.liveRed
                        }
                        Text {
                            id: status
                            objectName: "matchStatus"
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.rightMargin: row.live ? 8 : 0
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, pill.parent.width - (row.live ? 26 : 0))
                            // The minute reads "67'" in Arabic too.
                            text: row.statusKind === "live" ? "\u200E" + row.statusText + "\u200E"
                                                            : row.statusText
                            elide: Text.ElideRight
                            color: row.live ? row.liveRed
                                   : row.statusKind === "kickoff" ? Theme.current.accentText
                                   : Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: row.statusKind !== "status"
                        }
                    }
                }
                // The two teams share the room equally, so the scores line up from row to row.
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: row.home
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: row.phone ? 14 : 17
                    font.bold: true
                }
                Row {
                    objectName: "matchScore"
                    Layout.preferredWidth: row.phone ? 74 : 110
                    Layout.alignment: Qt.AlignVCenter
                    // Mirrored with the row: home goals on the start side, by the home team.

                    readonly property int size: row.phone ? 18 : 24
                    readonly property color goals: row.live ? row.liveRed : Theme.fg

                    Item { width: (parent.width - scoreText.width) / 2; height: 1 }
                    Row {
                        id: scoreText

                        Text {
                            textFormat: Text.PlainText
                            visible: row.scoreKnown
                            text: row.homeGoals
                            color: scoreText.parent.goals
                            font.family: Theme.fontFamily
                            font.pixelSize: scoreText.parent.size
                            font.bold: true
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: row.scoreKnown ? "  -  " : "-"
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: scoreText.parent.size
                            font.bold: true
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: row.scoreKnown
                            text: row.awayGoals
                            color: scoreText.parent.goals
                            font.family: Theme.fontFamily
                            font.pixelSize: scoreText.parent.size
                            font.bold: true
                        }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: row.away
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.fg
                    font.family: Theme.fontFamily
                    font.pixelSize: row.phone ? 14 : 17
                    font.bold: true
                }
            }
            Row {
                objectName: "matchNote"
                visible: row.note !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: parent.width
                spacing: 6

                MaterialIcon {
                    name: "tv"
                    size: 16
                    color: Theme.current.accentText
                }
                Text {
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, tile.width - 60)
                    text: row.note
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
