import QtQuick
import Ombrix

// Language, appearance and palette of the whole program, switched live.
Flow {
    spacing: 8

    GalleryChip {
        text: "العربية"
        selected: Settings.language === "ar"
        action: () => Settings.setLanguage("ar")
    }
    GalleryChip {
        text: "English"
        selected: Settings.language === "en"
        action: () => Settings.setLanguage("en")
    }

    Item { width: 12; height: 1 }

    Repeater {
        model: ["light", "dark", "system"]

        GalleryChip {
            required property string modelData
            text: Tr.tr("appearance_" + modelData)
            selected: Settings.appearance === modelData
            action: () => Settings.setAppearance(modelData)
        }
    }

    Item { width: 12; height: 1 }

    Repeater {
        model: Theme.palettes

        FocusTile {
            id: swatch
            required property var modelData
            width: 36
            height: 36
            radius: 18
            color: modelData.accent
            flat: true
            focusScale: 1.15
            action: () => Settings.setPalette(swatch.modelData.id)

            MaterialIcon {
                anchors.centerIn: parent
                visible: Settings.paletteId === swatch.modelData.id
                name: "check"
                size: 20
                color: Qt.rgba(0, 0, 0, 0.87)
            }
        }
    }
}
