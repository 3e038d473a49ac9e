import QtQuick
import Ombrix

// The sign-in form: title, subtitle, the panel's message, the fields of the form in force, the
// switch between server address and host code, the error and the log-in button, then the hint
// about the MAC. Fields hand their texts to the controller and show its verdicts.
Column {
    id: form

    required property LoginController controller

    spacing: 14

    // The server field, or with a panel the user name, takes the focus when the screen opens.
    function focusInitial() {
        (form.controller.codeMode ? usernameField : serverField).input.forceActiveFocus();
    }

    // The required fields show "This field is required" after a submit that left them blank.
    function _requiredError(field) {
        return form.controller.missing.indexOf(field) >= 0 ? Tr.tr("required") : "";
    }

    Connections {
        target: form.controller
        function onMissingChanged() {
            // The parts not shown yet are not made yet: nothing of theirs to check.
            for (const field of [serverField, usernameField, passwordField, manualServerSlot.item,
                                 playlistSlot.item])
                field?.validate();
        }
    }

    Text {
        objectName: "loginTitle"
        textFormat: Text.PlainText
        width: parent.width
        text: Tr.tr("loginTitle")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        horizontalAlignment: Text.AlignLeft
        color: Theme.fg
        font.pixelSize: 30
        font.weight: Font.Black
        wrapMode: Text.Wrap
    }

    Text {
        textFormat: Text.PlainText
        width: parent.width
        text: Tr.tr(form.controller.playlistMode ? "loginSubtitleM3u"
                    : form.controller.codeMode ? "loginSubtitleNew" : "loginSubtitle")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        horizontalAlignment: Text.AlignLeft
        color: Theme.muted
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }

    // Which kind of source the form adds: an Xtream account or an M3U playlist link.
    Row {
        objectName: "sourceKinds"
        spacing: 10

        ChoiceTile {
            objectName: "xtreamTile"
            label: Tr.tr("xtreamTile")
            selected: !form.controller.playlistMode
            action: () => form.controller.playlistMode = false
        }

        ChoiceTile {
            objectName: "m3uTile"
            label: Tr.tr("m3uTile")
            selected: form.controller.playlistMode
            action: () => {
                form.controller.playlistMode = true;
                playlistSlot.item.input.forceActiveFocus();
            }
        }
    }

    LoginMessageBox {
        objectName: "loginMessage"
        width: parent.width
        visible: form.controller.hasMessage
        title: form.controller.messageTitle
        text: form.controller.messageText
    }

    TvTextField {
        id: nameField
        objectName: "nameField"
        width: parent.width
        visible: !form.controller.apple
        label: Tr.tr("playlistName")
        icon: "label"
        text: form.controller.name
        onTextChanged: form.controller.name = text
    }

    MadeWhenShown {
        id: playlistSlot
        width: parent.width
        shown: form.controller.playlistMode
        sourceComponent: TvTextField {
            objectName: "playlistField"
            label: Tr.tr("playlistLink")
            hint: Tr.tr("playlistLinkHint")
            icon: "playlist_play"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            textDirection: Qt.LeftToRight
            validator: () => visible ? form._requiredError("playlist") : ""
            submitAction: () => form.controller.submit()
            text: form.controller.playlistLink
            onTextChanged: form.controller.playlistLink = text
        }
    }

    MadeWhenShown {
        id: guideSlot
        width: parent.width
        shown: form.controller.playlistMode
        sourceComponent: TvTextField {
            objectName: "guideField"
            label: Tr.tr("guideLink")
            hint: Tr.tr("guideLinkHint")
            icon: "event_note"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            textDirection: Qt.LeftToRight
            submitAction: () => form.controller.submit()
            text: form.controller.guideLink
            onTextChanged: form.controller.guideLink = text
        }
    }

    TvTextField {
        id: serverField
        objectName: "serverField"
        width: parent.width
        visible: !form.controller.codeMode && !form.controller.playlistMode
        label: Tr.tr("server")
        hint: Tr.tr("serverHint")
        icon: "dns"
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        textDirection: Qt.LeftToRight
        validator: () => form._requiredError("server")
        text: form.controller.server
        onTextChanged: form.controller.server = text
    }

    TvTextField {
        id: usernameField
        objectName: "usernameField"
        width: parent.width
        visible: !form.controller.playlistMode
        label: Tr.tr("username")
        icon: "person"
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        textDirection: Qt.LeftToRight
        validator: () => form._requiredError("username")
        text: form.controller.username
        onTextChanged: form.controller.username = text
    }

    TvTextField {
        id: passwordField
        objectName: "passwordField"
        width: parent.width
        visible: !form.controller.playlistMode
        label: Tr.tr("password")
        icon: "lock"
        password: true
        textDirection: Qt.LeftToRight
        validator: () => form._requiredError("password")
        submitAction: form.controller.codeMode ? null : () => form.controller.submit()
        text: form.controller.password
        onTextChanged: form.controller.password = text
    }

    // With a panel whose provider allows it: the server address in place of the code.
    MadeWhenShown {
        id: manualServerSlot
        width: parent.width
        shown: form.controller.codeMode && form.controller.serverSignIn &&
               !form.controller.playlistMode
        sourceComponent: TvTextField {
            objectName: "manualServerField"
            label: Tr.tr("server")
            hint: Tr.tr("serverHint")
            icon: "link"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            textDirection: Qt.LeftToRight
            validator: () => visible ? form._requiredError("server") : ""
            submitAction: () => form.controller.submit()
            text: form.controller.server
            onTextChanged: form.controller.server = text
        }
    }

    MadeWhenShown {
        id: codeSlot
        width: parent.width
        shown: form.controller.codeMode && !form.controller.serverSignIn &&
               !form.controller.playlistMode
        sourceComponent: TvTextField {
            objectName: "codeField"
            label: Tr.tr(form.controller.codeKey("resellerCode"))
            icon: form.controller.apple ? "dns" : "vpn_key"
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            textDirection: Qt.LeftToRight
            submitAction: () => form.controller.submit()
            text: form.controller.code
            onTextChanged: form.controller.code = text
        }
    }

    MadeWhenShown {
        width: parent.width
        shown: form.controller.codeMode && form.controller.manualHost &&
               !form.controller.playlistMode
        sourceComponent: Item {
            height: modeSwitch.height

            FocusTile {
                id: modeSwitch
                objectName: "modeSwitch"
                anchors.right: parent.right
                width: modeLabel.implicitWidth + 24
                height: 36
                radius: 18
                flat: true
                color: "transparent"
                focusScale: 1.04
                action: () => form.controller.serverMode = !form.controller.serverMode
                Accessible.name: modeLabel.text

                Text {
                    id: modeLabel
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: Tr.tr(form.controller.serverMode ? form.controller.codeKey("useHostCode")
                                                            : "useServerUrl")
                    color: Theme.current.accentText
                    font.pixelSize: 14
                    font.bold: true
                }
            }
        }
    }

    Text {
        objectName: "errorText"
        textFormat: Text.PlainText
        width: parent.width
        visible: form.controller.error !== ""
        text: Tr.tr(form.controller.error)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        horizontalAlignment: Text.AlignLeft
        color: Theme.error
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }

    FocusTile {
        id: loginButton
        objectName: "loginButton"
        width: parent.width
        height: 50
        radius: 16
        filled: true
        enabled: !form.controller.busy
        action: () => form.controller.submit()
        Accessible.name: Tr.tr("loginBtn")

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !form.controller.busy
            text: Tr.tr("loginBtn")
            color: loginButton.foreground
            font.pixelSize: 17
            font.bold: true
        }

        Spinner {
            anchors.centerIn: parent
            visible: form.controller.busy
            running: visible
            width: 22
            height: 22
            color: loginButton.foreground
        }
    }

    Text {
        textFormat: Text.PlainText
        width: parent.width
        text: Tr.tr("macAutoHint")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.muted
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
