import QtQuick
import QtQuick.Templates as T
import Ombrix

// The text field of the sign-in forms: a label that floats to the border, a hint, an icon at
// the start and, for passwords, a show/hide button at the end.
FocusScope {
    id: field

    property alias text: input.text
    property string label
    property string hint
    property string icon
    // The kind of on-screen keyboard, e.g. Qt.ImhUrlCharactersOnly for addresses.
    property int inputMethodHints: Qt.ImhNone
    // Qt.LeftToRight for addresses, user names and passwords; undefined follows the text.
    property var textDirection: undefined
    // function(text) returning an error text, or "" when the text is fine.
    property var validator: null
    property bool password: false
    property bool autofocus: false
    // A field without a label (a search box) can be lower than the forms' 58.
    property real boxHeight: 58
    // Runs on the keyboard's action key ("done"); without it the key means "next".
    property var submitAction: null
    property bool revealed: false
    readonly property string errorText: _error
    // The keyboard's action key: "done" with a submit action, else "next".
    readonly property int enterKeyType: typeof submitAction === "function" ? Qt.EnterKeyDone
                                                                           : Qt.EnterKeyNext
    readonly property alias input: input

    property string _error: ""
    readonly property bool _floated: input.activeFocus || input.text.length > 0
    readonly property bool _mirrored: LayoutMirroring.enabled

    signal submitted()

    // Runs the check; shows and answers whether the text passed.
    function validate() {
        _error = typeof validator === "function" ? (validator(input.text) || "") : "";
        return _error === "";
    }

    function _submit() {
        if (typeof submitAction === "function") {
            submitted();
            submitAction();
            return;
        }
        let next = input.nextItemInFocusChain(true);
        while (next && next !== input && _inside(next))
            next = next.nextItemInFocusChain(true);
        if (next && next !== input)
            next.forceActiveFocus(Qt.TabFocusReason);
    }

    function _inside(item) {
        for (let p = item; p; p = p.parent) {
            if (p === field)
                return true;
        }
        return false;
    }

    implicitWidth: 360
    implicitHeight: box.height + (errorLabel.visible ? errorLabel.implicitHeight + 6 : 0)

    // Asked once the field is in place: a page is completed before its route puts it on screen.
    Component.onCompleted: {
        if (autofocus)
            Qt.callLater(() => input.forceActiveFocus());
    }

    Rectangle {
        id: box
        width: parent.width
        height: field.boxHeight
        radius: 16
        color: Theme.card
        border.width: input.activeFocus ? 2 : 1
        border.color: field._error !== "" ? Theme.error : input.activeFocus ? Theme.accent : Theme.line
    }

    MaterialIcon {
        id: lead
        visible: field.icon !== ""
        name: field.icon
        size: 22
        color: Theme.accent
        anchors.left: box.left
        anchors.leftMargin: 14
        anchors.verticalCenter: box.verticalCenter
    }

    T.TextField {
        id: input
        objectName: "input"
        anchors.left: lead.visible ? lead.right : box.left
        anchors.leftMargin: lead.visible ? 10 : 16
        anchors.right: reveal.visible ? reveal.left : box.right
        anchors.rightMargin: reveal.visible ? 4 : 16
        anchors.top: box.top
        anchors.bottom: box.bottom
        topPadding: field.label !== "" ? 16 : 4
        bottomPadding: 4
        focus: true
        color: Theme.fg
        selectionColor: Theme.accent
        selectedTextColor: Theme.night
        font.pixelSize: 16
        verticalAlignment: TextInput.AlignVCenter
        // Mirroring turns an explicit alignment around, so ask for the visual left that way.
        horizontalAlignment: field.textDirection === Qt.LeftToRight
                             ? (field._mirrored ? TextInput.AlignRight : TextInput.AlignLeft)
                             : field.textDirection === Qt.RightToLeft
                               ? (field._mirrored ? TextInput.AlignLeft : TextInput.AlignRight)
                               : undefined
        echoMode: field.password && !field.revealed ? TextInput.Password : TextInput.Normal
        inputMethodHints: field.inputMethodHints
        EnterKey.type: field.enterKeyType
        onAccepted: field._submit()

        Accessible.role: Accessible.EditableText
        Accessible.name: field.label !== "" ? field.label : field.hint
        // The control reads its accessible description from here (the hint is drawn above).
        // A hidden password's name is withheld by Qt's accessibility bridge, so its label comes
        // first there, then the error or the hint.
        placeholderText: [field.password ? field.label : "",
                          field._error !== "" ? field._error : field.hint]
                         .filter(part => part !== "").join(", ")
        Accessible.passwordEdit: field.password && !field.revealed
        Accessible.focusable: true
        Accessible.focused: activeFocus
        // As the remote's OK on a field: into it, and up comes the on-screen keyboard.
        Accessible.onPressAction: {
            input.forceActiveFocus();
            Qt.inputMethod.show();
        }

        Text {
            textFormat: Text.PlainText
            // The hint keeps its place while the label floats; it shows only in an empty field.
            anchors.fill: parent
            anchors.topMargin: parent.topPadding
            anchors.bottomMargin: parent.bottomPadding
            text: field.hint
            color: Theme.muted
            font: parent.font
            verticalAlignment: Text.AlignVCenter
            LayoutMirroring.enabled: false
            horizontalAlignment: parent.effectiveHorizontalAlignment
            elide: Text.ElideRight
            visible: (field._floated || field.label === "") && parent.text.length === 0
        }
    }

    // After the input, so that Tab and "next" reach the text before its button.
    FocusTile {
        id: reveal
        objectName: "revealButton"
        visible: field.password
        width: 40
        height: 40
        radius: 20
        flat: true
        color: "transparent"
        focusScale: 1.15
        action: () => field.revealed = !field.revealed
        Accessible.name: Tr.tr(field.revealed ? "hidePassword" : "showPassword")
        anchors.right: box.right
        anchors.rightMargin: 8
        anchors.verticalCenter: box.verticalCenter

        MaterialIcon {
            anchors.centerIn: parent
            name: field.revealed ? "visibility_off" : "visibility"
            size: 22
            color: Theme.muted
        }
    }

    Rectangle {
        // The gap in the border behind the floated label.
        visible: field._floated && field.label !== ""
        color: Theme.card
        x: label.x - 4
        y: label.y
        width: label.width + 8
        height: label.height
    }

    Text {
        id: label
        textFormat: Text.PlainText
        text: field.label
        color: field._error !== "" ? Theme.error : input.activeFocus ? Theme.current.accentText : Theme.muted
        font.pixelSize: field._floated ? 12 : 16
        anchors.left: box.left
        anchors.leftMargin: field._floated ? 14 : (lead.visible ? 46 : 16)
        y: field._floated ? -height / 2 : (box.height - height) / 2

        Behavior on y {
            NumberAnimation { duration: 120 }
        }
    }

    Text {
        id: errorLabel
        textFormat: Text.PlainText
        visible: field._error !== ""
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: field._error
        color: Theme.error
        font.pixelSize: 12
        wrapMode: Text.Wrap
        anchors.top: box.bottom
        anchors.topMargin: 6
        anchors.left: box.left
        anchors.right: box.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
    }
}
