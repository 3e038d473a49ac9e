import QtQuick
import Ombrix

// The one focusable, clickable surface of every screen: buttons, list rows, cards, choices and
// links. The focus shows as an accent ring and a slight enlargement, only while the viewer uses
// keys. Steer it with its properties, forceActiveFocus() and focusChange.
Item {
    id: tile

    default property alias content: body.data
    // Runs on click, tap or activation; a tile without one is inert and takes no focus.
    property var action: null
    property bool autofocus: false
    property real radius: 12
    // Painted instead of the background colour (selected or not).
    property Gradient gradient: null
    // The background colour; undefined gives the theme's card colour.
    property var color: undefined
    property bool outlined: false
    property bool selected: false
    // The main action of a screen: drawn on the inverse surface, like a filled button.
    property bool filled: false
    property real focusScale: 1.04
    property real padding: 0
    property real horizontalPadding: padding
    property real verticalPadding: padding
    property bool flat: false
    // Draws the focused look without the focus, for previews such as the gallery.
    property bool previewFocus: false
    // A choice: assistive technology reads `selected` as its checked state.
    property bool checkable: false
    // A colour sample keeps its colour when chosen; a ring shows the choice.
    property bool swatch: false
    // The tile's own menu, opened by a long press or the Menu key; most tiles have none.
    property var menuAction: null
    // The content holds tiles of its own (a row's buttons): clicks reach them, not this tile.
    property bool nestsTiles: false

    readonly property bool inert: typeof action !== "function"
    readonly property bool hasMenu: typeof menuAction === "function"
    readonly property bool hasFocus: activeFocus
    readonly property bool focused: (InputMode.keyboard && hasFocus) || previewFocus
    // The content's text colour, and its icon colour when selected.
    readonly property color foreground: look.foreground
    readonly property bool hovered: pointer.containsMouse
    readonly property bool pressed: pointer.pressed

    signal tapped()
    signal focusChange(bool hasFocus)

    function openMenu() {
        if (hasMenu && enabled)
            menuAction();
    }

    function activate() {
        if (inert || !enabled)
            return;
        tapped();
        action();
    }

    implicitWidth: (body.children.length > 0 ? body.children[0].implicitWidth : 0) + 2 * horizontalPadding
    implicitHeight: (body.children.length > 0 ? body.children[0].implicitHeight : 0) + 2 * verticalPadding
    activeFocusOnTab: !inert && enabled
    scale: focused ? focusScale : 1
    z: focused ? 1 : 0

    Behavior on scale {
        NumberAnimation { duration: 120; easing.type: Easing.Linear }
    }

    onActiveFocusChanged: focusChange(activeFocus)

    // Callers give the name (a translated text); a screen reader's "press" is the remote's OK.
    Accessible.role: Accessible.Button
    Accessible.focusable: !inert && enabled
    Accessible.focused: activeFocus
    Accessible.checkable: checkable
    Accessible.checked: checkable && selected
    Accessible.onPressAction: tile.activate()
    // Asked once the tile is in place: a page is completed before its route puts it on screen.
    Component.onCompleted: {
        if (autofocus)
            Qt.callLater(tile._takeFocus);
    }

    function _takeFocus() {
        if (!inert && enabled)
            forceActiveFocus();
    }

    Keys.onPressed: event => {
        if (!tile.inert && ActivationKeys.isActivation(event.key)) {
            event.accepted = true;
            tile.activate();
        } else if (tile.hasMenu && ActivationKeys.isMenu(event.key)) {
            event.accepted = true;
            tile.openMenu();
        }
    }

    FocusTileLook {
        id: look
        dark: Theme.dark
        accent: Theme.accent
        accentLight: Theme.accentLight
        color: tile.color
        hasGradient: tile.gradient !== null
        selected: tile.selected
        filled: tile.filled
        outlined: tile.outlined
        flat: tile.flat
        focused: tile.focused
        swatch: tile.swatch
    }

    SoftGlow {
        visible: look.hasShadow
        y: 3
        width: tile.width
        height: tile.height
        glowRadius: look.shadowBlur * 0.6
        radius: tile.radius
        color: look.shadowColor
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: tile.radius
        // A transparent rectangle draws nothing, gradient or not; the gradient covers this colour.
        color: tile.gradient !== null ? "black" : look.background
        gradient: tile.gradient
    }

    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: look.hoverColor
        visible: tile.hovered && !tile.inert
    }

    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: look.splashColor
        opacity: tile.pressed ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: tile.horizontalPadding
        anchors.rightMargin: tile.horizontalPadding
        anchors.topMargin: tile.verticalPadding
        anchors.bottomMargin: tile.verticalPadding
    }

    // The ring sits above the content so pictures never hide it.
    Rectangle {
        anchors.fill: parent
        // Outside the tile, the gap is left between the ring and the tile's edge.
        anchors.margins: look.ringGap > 0 ? -(look.ringGap + look.borderWidth) : 0
        radius: tile.radius - anchors.margins
        color: "transparent"
        border.width: look.borderWidth
        border.color: look.borderColor
        visible: look.borderWidth > 0
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        // Beneath the content when it has tiles of its own; text and pictures let clicks through.
        z: tile.nestsTiles ? -1 : 0
        enabled: !tile.inert && tile.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: tile.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: tile.activate()
        // A hold without a menu stays a click.
        onPressAndHold: mouse => {
            if (tile.hasMenu)
                tile.openMenu();
            else
                mouse.accepted = false;
        }
    }
}
