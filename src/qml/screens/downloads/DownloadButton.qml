import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Ombrix

// Downloads `request` (a DownloadRequest's fields by name) and then shows and steers that
// download: start or retry, pause or resume; waiting and finished downloads have nothing to do.
// The outlined form with its label sits on the movie page; the compact 40 × 40 form beside an
// episode, its label in a tooltip and a ring showing the progress while it runs.
FocusTile {
    id: button

    property var request: ({})
    property bool compact: false
    readonly property alias downloadState: look

    radius: compact ? 10 : 16
    outlined: !compact
    focusScale: compact ? 1.08 : 1.05
    horizontalPadding: compact ? 10 : 28
    verticalPadding: compact ? 10 : 18
    enabled: look.actionable
    action: () => look.activate()
    Accessible.name: look.label

    ToolTip.visible: compact && (hovered || focused)
    ToolTip.text: look.label

    DownloadButtonController {
        id: look
        downloads: Downloads
        request: button.request
        translator: Translator
    }

    Item {
        implicitWidth: button.compact ? 20 : label.implicitWidth
        implicitHeight: button.compact ? 20 : label.implicitHeight
        anchors.fill: parent

        Row {
            id: label
            visible: !button.compact
            spacing: 8

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: look.icon
                size: 22
                color: button.foreground
            }
            Text {
                objectName: "downloadButtonLabel"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: look.label
                color: button.foreground
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
        }

        Shape {
            id: ring
            objectName: "downloadRing"
            visible: button.compact && look.inProgress
            anchors.centerIn: parent
            width: 34
            height: 34
            // Spins while the share is unknown.
            readonly property bool spinning: look.progress <= 0
            readonly property real sweep: spinning ? 90 : 360 * Math.min(1, look.progress)

            ShapePath {
                fillColor: "transparent"
                strokeColor: Theme.line
                strokeWidth: 3
                PathAngleArc {
                    centerX: 17; centerY: 17; radiusX: 15.5; radiusY: 15.5
                    startAngle: 0; sweepAngle: 360
                }
            }
            ShapePath {
                fillColor: "transparent"
                strokeColor: Theme.accent
                strokeWidth: 3
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: 17; centerY: 17; radiusX: 15.5; radiusY: 15.5
                    startAngle: -90; sweepAngle: ring.sweep
                }
            }
            RotationAnimator on rotation {
                running: ring.visible && ring.spinning
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
            }
        }

        MaterialIcon {
            visible: button.compact
            anchors.centerIn: parent
            name: look.icon
            size: look.inProgress ? 20 : 26
            color: look.complete ? Theme.current.accentText : button.foreground
        }
    }
}
