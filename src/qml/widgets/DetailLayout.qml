import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ombrix

// The detail page of a movie or a series: an optional backdrop, the back button, the poster
// beside the title, chips, facts, plot and actions, and an optional block under them.
BgScaffold {
    id: page

    property string backdrop: ""
    property string poster: ""
    property string title: ""
    property var chips: []
    // Label key to value, in display order; an empty value takes no line.
    property var facts: ({})
    property string plot: ""
    // The buttons of the page (play, resume, favourite, download ...).
    property alias actions: actionRow.data
    property Component below: null
    readonly property bool phone: Browse.isPhone(page.Window.width, page.Window.height)
    readonly property alias backButton: back

    // Only the back button's own route leaves: the page pops itself when it is in a stack.
    function goBack() {
        if (page.StackView.view && page.StackView.view.depth > 1)
            page.StackView.view.pop();
    }

    NetImage {
        objectName: "backdrop"
        visible: page.backdrop !== ""
        anchors.fill: parent
        url: page.backdrop
        fit: "cover"
        placeholder: ""
        opacity: Theme.dark ? 0.25 : 0.18
    }
    Rectangle {
        visible: page.backdrop !== ""
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            // From the start side (right in a mirrored layout) to the end side.
            GradientStop {
                position: 0
                color: page.LayoutMirroring.enabled ? Theme.bg : Qt.rgba(Theme.bg.r, Theme.bg.g, Theme.bg.b, 0.6)
            }
            GradientStop {
                position: 1
                color: page.LayoutMirroring.enabled ? Qt.rgba(Theme.bg.r, Theme.bg.g, Theme.bg.b, 0.6) : Theme.bg
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.implicitHeight + 8 + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            x: page.phone ? 18 : 32
            y: 8
            width: flick.width - 2 * x
            spacing: 0

            FocusTile {
                id: back
                objectName: "backButton"
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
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
            Item {
                Layout.preferredHeight: 6
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: page.phone ? 22 : 34

                Item {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: page.phone ? 170 : 230
                    Layout.preferredHeight: page.phone ? 255 : 345

                    RectangularGlow {
                        anchors.fill: parent
                        glowRadius: 12
                        cornerRadius: 20 + glowRadius
                        color: Theme.shadow
                    }
                    NetImage {
                        id: posterImage
                        anchors.fill: parent
                        url: page.poster
                        fit: "cover"
                        placeholder: "movie"
                        layer.enabled: true
                        layer.effect: OpacityMask {
                            maskSource: Rectangle {
                                width: posterImage.width
                                height: posterImage.height
                                radius: 20
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 0

                    Text {
                        objectName: "detailTitle"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: page.title
                        color: Theme.fg
                        font.pixelSize: page.phone ? 26 : 34
                        font.weight: Font.Black
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Item {
                        Layout.preferredHeight: 8
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: page.chips.length > 0
                        spacing: 8

                        Repeater {
                            model: page.chips

                            Rectangle {
                                required property string modelData
                                width: chipText.implicitWidth + 24
                                height: chipText.implicitHeight + 10
                                radius: 14
                                color: "transparent"
                                border.width: 1
                                border.color: Theme.line

                                Text {
                                    id: chipText
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: parent.modelData
                                    color: Theme.fg
                                    font.pixelSize: 13
                                    font.bold: true
                                }
                            }
                        }
                    }
                    Item {
                        Layout.preferredHeight: 12
                    }
                    Repeater {
                        objectName: "facts"
                        model: Object.keys(page.facts || {})

                        Text {
                            textFormat: Text.PlainText
                            required property string modelData
                            readonly property string value: String(page.facts[modelData] ?? "")
                            objectName: "fact_" + modelData
                            // An empty value takes no line.
                            visible: value !== ""
                            Layout.fillWidth: true
                            Layout.bottomMargin: 4
                            text: Tr.tr(modelData) + ": " + value
                            color: Theme.muted
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                            // The page's start side, whatever the value's language.
                            horizontalAlignment: Text.AlignLeft
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    Item {
                        Layout.preferredHeight: 10
                    }
                    Text {
                        objectName: "plot"
                        textFormat: Text.PlainText
                        visible: page.plot !== ""
                        Layout.fillWidth: true
                        text: page.plot
                        color: Theme.fg
                        font.pixelSize: 15
                        lineHeight: 1.6
                        wrapMode: Text.Wrap
                        // Aligned with the facts; the paragraph keeps its own direction inside.
                        horizontalAlignment: Text.AlignLeft
                        maximumLineCount: 6
                        elide: Text.ElideRight
                    }
                    Item {
                        Layout.preferredHeight: 20
                    }
                    Flow {
                        id: actionRow
                        Layout.fillWidth: true
                        spacing: 12
                    }
                }
            }
            Item {
                visible: page.below !== null
                Layout.preferredHeight: 24
            }
            Loader {
                Layout.fillWidth: true
                active: page.below !== null
                sourceComponent: page.below
            }
        }
    }
}
