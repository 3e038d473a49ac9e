import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ombrix

// The two-pane page of the live, movie and series sections: a header (brand, section title,
// optional sort button, search field, account button), the categories in a card on the start
// side and the items filling the rest, above a band kept clear for the floating tab bar.
// The panes are items the screen makes (AsyncViews); the layout only places them.
BgScaffold {
    id: page

    // "live", "movie" or "series"; anything else is treated as "live".
    property string kind: "live"
    property Item categoryPane: null
    property Item itemPane: null
    property Item sortButton: null
    // A quiet line under the categories' caption: how old the lists shown are, while they are
    // those kept from an earlier run (BrowseController.copyNote); empty hides it.
    property string note: ""
    // The root navigator, for the account menu's routes.
    property StackView navigator: null
    readonly property alias searchField: search
    readonly property bool phone: Browse.isPhone(page.Window.width, page.Window.height)
    readonly property string _kind: kind === "movie" || kind === "series" ? kind : "live"

    // Every change of the search text, as typed.
    signal searchChanged(string text)

    onCategoryPaneChanged: _place(categoryPane, categoryHolder)
    onItemPaneChanged: _place(itemPane, itemHolder)
    onSortButtonChanged: _place(sortButton, sortHolder)

    function _place(item, holder) {
        if (!item)
            return;
        item.parent = holder;
        item.anchors.fill = holder;
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: page.phone ? 14 : 24
        anchors.rightMargin: page.phone ? 14 : 24
        anchors.topMargin: 8
        spacing: 10

        RowLayout {
            objectName: "browseHeader"
            Layout.fillWidth: true
            spacing: 10

            BrandMark {
                size: page.phone ? 30 : 40
                brandLogo: PanelSync.brandLogo
            }
            Text {
                objectName: "sectionTitle"
                textFormat: Text.PlainText
                text: Tr.tr({ movie: "movies", series: "series", live: "live" }[page._kind])
                color: Theme.fg
                font.pixelSize: page.phone ? 20 : 26
                font.weight: Font.Black
                elide: Text.ElideRight
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item {
                id: sortHolder
                visible: page.sortButton !== null
                implicitWidth: page.sortButton ? page.sortButton.implicitWidth : 0
                implicitHeight: 44
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: 44
            }
            TvTextField {
                id: search
                objectName: "searchField"
                Layout.preferredWidth: page.phone ? 210 : 360
                boxHeight: 44
                implicitHeight: 44
                icon: "search"
                hint: Tr.tr({ movie: "searchMovies", series: "searchSeries", live: "searchChannels" }[page._kind])
                onTextChanged: page.searchChanged(text)
            }
            AccountButton {
                navigator: page.navigator
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: page.phone ? 12 : 18

            Item {
                objectName: "categoryCard"
                Layout.preferredWidth: page.phone ? 230 : 320
                Layout.fillHeight: true

                RectangularGlow {
                    anchors.fill: card
                    glowRadius: 10
                    cornerRadius: 20 + glowRadius
                    color: Theme.shadow
                }
                Rectangle {
                    id: card
                    anchors.fill: parent
                    radius: 20
                    color: Theme.card
                }
                Text {
                    id: caption
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 8
                    anchors.leftMargin: 12
                    text: Tr.tr("categories")
                    color: Theme.muted
                    font.pixelSize: 12
                    font.bold: true
                }
                Text {
                    id: noteLine
                    objectName: "copyNote"
                    textFormat: Text.PlainText
                    visible: page.note !== ""
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: caption.bottom
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 2
                    text: page.note
                    color: Theme.muted
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Item {
                    id: categoryHolder
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: noteLine.visible ? noteLine.bottom : caption.bottom
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    anchors.topMargin: 6
                    anchors.bottomMargin: 0
                }
            }
            Item {
                id: itemHolder
                objectName: "itemPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        // Keeps the content clear of the home screen's floating tab bar.
        Item {
            Layout.preferredHeight: 76 - 10
        }
    }
}
