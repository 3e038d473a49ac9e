import QtQuick
import QtQuick.Controls
import Ombrix

// Which categories of the current account stay out of the live, movie and series lists. The
// section starts at "live"; the marks come from the personal library (adult names hidden until
// the viewer chooses), and every choice is stored at once.
BgScaffold {
    id: screen
    objectName: "hiddenCategoriesScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("hidePackages")

    readonly property var _sections: [
        { id: "live", key: "live" }, { id: "movie", key: "movies" }, { id: "series", key: "series" }
    ]

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    HiddenCategoriesController {
        id: controller
        session: AccountSession
        parental: ParentalLock
    }

    Column {
        id: head
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 860)
        spacing: 12

        Row {
            anchors.left: parent.left
            spacing: 12
            FocusTile {
                id: backButton
                objectName: "backButton"
                width: 44
                height: 44
                radius: 22
                flat: true
                color: Theme.chip
                focusScale: 1.1
                action: () => routes.back()
                Accessible.name: Tr.tr("back")

                MaterialIcon {
                    anchors.centerIn: parent
                    name: screen.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                    color: Theme.fg
                }
            }
            GradientIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "visibility_off"
                size: 28
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("hidePackages")
                color: Theme.fg
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: Tr.tr("hidePackagesHint")
            wrapMode: Text.Wrap
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Row {
            anchors.left: parent.left
            spacing: 10
            Repeater {
                model: screen._sections
                ChoiceTile {
                    required property var modelData
                    objectName: "section_" + modelData.id
                    label: Tr.tr(modelData.key)
                    color: Theme.chip
                    selected: controller.section === modelData.id
                    action: () => controller.section = modelData.id
                }
            }
        }
    }

    AsyncView {
        id: pane
        objectName: "hiddenPane"
        anchors.top: head.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: head.width
        loading: controller.loading
        error: controller.error
        empty: controller.empty
        onRetry: controller.load()
        content: listPart
    }

    Component {
        id: listPart
        FocusScope {
            Row {
                id: tools
                width: parent.width
                spacing: 10
                TvTextField {
                    id: searchField
                    objectName: "categorySearch"
                    width: parent.width - showAll.width - hideAll.width - 2 * parent.spacing
                    hint: Tr.tr("search")
                    icon: "search"
                    boxHeight: 50
                    onTextChanged: controller.search(text)
                    // The search stays when the section changes.
                    Component.onCompleted: text = controller.query
                }
                FocusTile {
                    id: showAll
                    objectName: "showAllButton"
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    radius: 20
                    horizontalPadding: 14
                    verticalPadding: 10
                    action: () => controller.showAll()
                    Accessible.name: Tr.tr("showAll")
                    Row {
                        spacing: 6
                        MaterialIcon { name: "visibility"; size: 20; color: showAll.foreground }
                        Text {
                            textFormat: Text.PlainText
                            text: Tr.tr("showAll")
                            color: showAll.foreground
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                FocusTile {
                    id: hideAll
                    objectName: "hideAllButton"
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    radius: 20
                    horizontalPadding: 14
                    verticalPadding: 10
                    action: () => controller.hideAll()
                    Accessible.name: Tr.tr("hideAll")
                    Row {
                        spacing: 6
                        MaterialIcon { name: "visibility_off"; size: 20; color: hideAll.foreground }
                        Text {
                            textFormat: Text.PlainText
                            text: Tr.tr("hideAll")
                            color: hideAll.foreground
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
            Text {
                id: countLine
                objectName: "hiddenCountLine"
                textFormat: Text.PlainText
                anchors.top: tools.bottom
                anchors.left: parent.left
                anchors.topMargin: 10
                text: Tr.tr("hiddenCount") + ": " + controller.hiddenCount + " / " + controller.total
                color: Theme.current.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ListView {
                id: list
                objectName: "categoryList"
                anchors.top: countLine.bottom
                anchors.topMargin: 10
                anchors.bottom: parent.bottom
                width: parent.width
                spacing: 6
                clip: true
                model: controller.rows
                focus: true
                // Room for the focused row's ring.
                leftMargin: 4
                rightMargin: 4
                delegate: HiddenCategoryRow {
                    width: ListView.view.width - 8
                    action: () => controller.toggle(categoryId)
                    lockAction: () => controller.toggleLock(categoryId)
                    onFocusChange: has => { if (has) ListView.view.currentIndex = index; }
                }
                // The first row has the focus when the list first shows.
                Component.onCompleted: Qt.callLater(() => { if (list.count > 0) list.forceActiveFocus(); })
            }
        }
    }

    StackView.onActivated: {
        if (pane.phase !== "content")
            backButton.forceActiveFocus();
    }
}
