import QtQuick
import Ombrix

// The text field in its states: with focus, filled, password hidden and shown, and failing
// its check.
Grid {
    id: fields

    columns: 2
    columnSpacing: 16
    rowSpacing: 22

    readonly property real fieldWidth: (width - columnSpacing) / 2

    TvTextField {
        width: fields.fieldWidth
        label: Tr.tr("server")
        hint: Tr.tr("serverHint")
        icon: "dns"
        autofocus: true
        textDirection: Qt.LeftToRight
        inputMethodHints: Qt.ImhUrlCharactersOnly
    }
    TvTextField {
        width: fields.fieldWidth
        label: Tr.tr("username")
        icon: "person"
        text: "viewer42"
        textDirection: Qt.LeftToRight
    }
    TvTextField {
        width: fields.fieldWidth
        label: Tr.tr("password")
        icon: "lock"
        text: "secret-pass"
        password: true
        textDirection: Qt.LeftToRight
    }
    TvTextField {
        width: fields.fieldWidth
        label: Tr.tr("password")
        icon: "lock"
        text: "secret-pass"
        password: true
        revealed: true
        textDirection: Qt.LeftToRight
        submitAction: () => {}
    }
    TvTextField {
        id: failing
        width: fields.fieldWidth
        label: Tr.tr("playlistName")
        icon: "label"
        validator: text => text.trim() === "" ? Tr.tr("required") : ""
        Component.onCompleted: validate()
    }
    TvTextField {
        width: fields.fieldWidth
        label: Tr.tr("resellerCodeC")
        icon: "key"
        hint: "123456"
    }
}
