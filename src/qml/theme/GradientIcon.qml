import QtQuick
import Ombrix

// An icon in the palette's accent colour.
MaterialIcon {
    property string icon

    name: icon
    color: Theme.accent
}
