import QtQuick
import QtQuick.Controls
import Ombrix

// Changes a stored playlist in place: its name, server, user name and password. The password
// field starts empty and, left empty, keeps the stored password. Saving signs the details in
// and goes back to the playlists; a failure stays here with its reason.
BgScaffold {
    id: screen
    objectName: "editPlaylistScreen"
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.tr("editPlaylist")

    property string accountId
    readonly property alias controller: editor

    Routes {
        id: routes
        navigator: screen.StackView.view
    }

    PlaylistEditController {
        id: editor
        session: AccountSession
        accountId: screen.accountId
        onSaved: routes.back()
        onMissingChanged: {
            for (const field of [serverField, usernameField])
                field.validate();
        }
    }

    function _requiredError(field) {
        return editor.missing.indexOf(field) >= 0 ? Tr.tr("required") : "";
    }

    StackView.onActivated: nameField.input.forceActiveFocus()

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: form.height + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form
            y: 32
            width: Math.min(520, flick.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            Row {
                width: form.width
                spacing: 12
                height: 48

                FocusTile {
                    objectName: "backButton"
                    width: 44
                    height: 44
                    radius: 22
                    flat: true
                    color: Theme.chip
                    focusScale: 1.1
                    action: () => routes.back()
                    Accessible.name: Tr.tr("back")
                    anchors.verticalCenter: parent.verticalCenter

                    MaterialIcon {
                        anchors.centerIn: parent
                        // The arrow points to where the screen came from.
                        name: screen.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                        color: Theme.fg
                    }
                }
                GradientIcon {
                    icon: "edit"
                    size: 30
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "editPlaylistTitle"
                    textFormat: Text.PlainText
                    text: Tr.tr("editPlaylist")
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: Theme.fg
                    font.pixelSize: 24
                    font.bold: true
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            TvTextField {
                id: nameField
                objectName: "nameField"
                width: form.width
                label: Tr.tr("playlistName")
                icon: "label"
                text: editor.name
                onTextChanged: editor.name = text
            }

            TvTextField {
                id: serverField
                objectName: "serverField"
                width: form.width
                label: Tr.tr("server")
                hint: Tr.tr("serverHint")
                icon: "dns"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                textDirection: Qt.LeftToRight
                validator: () => screen._requiredError("server")
                text: editor.server
                onTextChanged: editor.server = text
            }

            TvTextField {
                id: usernameField
                objectName: "usernameField"
                width: form.width
                label: Tr.tr("username")
                icon: "person"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                textDirection: Qt.LeftToRight
                validator: () => screen._requiredError("username")
                text: editor.username
                onTextChanged: editor.username = text
            }

            TvTextField {
                id: passwordField
                objectName: "passwordField"
                width: form.width
                label: Tr.tr("password")
                hint: Tr.tr("keepPassword")
                icon: "lock"
                password: true
                textDirection: Qt.LeftToRight
                submitAction: () => editor.save()
                text: editor.password
                onTextChanged: editor.password = text
            }

            Text {
                objectName: "errorText"
                textFormat: Text.PlainText
                width: form.width
                visible: editor.error !== ""
                text: editor.error !== "" ? Tr.tr(editor.error) : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                horizontalAlignment: Text.AlignLeft
                color: Theme.error
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            FocusTile {
                id: saveButton
                objectName: "saveButton"
                width: form.width
                height: 50
                radius: 16
                filled: true
                enabled: !editor.busy
                action: () => editor.save()
                Accessible.name: Tr.tr("save")

                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    visible: !editor.busy
                    text: Tr.tr("save")
                    color: saveButton.foreground
                    font.pixelSize: 17
                    font.bold: true
                }

                Spinner {
                    anchors.centerIn: parent
                    visible: editor.busy
                    running: visible
                    width: 22
                    height: 22
                    color: saveButton.foreground
                }
            }
        }
    }
}
