import QtQuick
import QtQuick.Layouts
import Ombrix

// The stream information box: one row per known fact, then the verdict on network and server.
// Passive: the pointer goes through it to the picture.
Rectangle {
    id: panel

    required property InfoPanel info
    required property color accent

    width: 360
    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: Qt.rgba(0, 0, 0, 0.82)
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.6)
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("streamInfo")

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6

        Text {
            textFormat: Text.PlainText
            text: Tr.tr("streamInfo")
            color: panel.accent
            font.pixelSize: 17
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Repeater {
            model: panel.info.rows

            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: label.text + ": " + value.text

                Text {
                    id: label
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 120
                    text: Tr.tr(parent.modelData.labelKey)
                    color: "#BDBDBD"
                    font.pixelSize: 13
                }
                Text {
                    id: value
                    objectName: "info_" + parent.modelData.labelKey
                    Layout.fillWidth: true
                    // Figures and codec names read left to right in either language.
                    LayoutMirroring.enabled: false
                    horizontalAlignment: panel.LayoutMirroring.enabled ? Text.AlignRight
                                                                      : Text.AlignLeft
                    textFormat: Text.PlainText
                    text: "\u202A" + parent.modelData.value + "\u202C"
                    color: "white"
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }
        Text {
            objectName: "infoVerdict"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.topMargin: 6
            wrapMode: Text.Wrap
            text: Tr.tr(panel.info.verdictKey)
            // All three read at 4.5:1 or better on the near-black box.
            color: panel.info.verdictTone === "warning" ? "#FFA726"
                 : panel.info.verdictTone === "good" ? "#66BB6A" : "#E0E0E0"
            font.pixelSize: 14
            font.bold: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
