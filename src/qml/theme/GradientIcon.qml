import QtQuick
import Ombrix
import Ombrix.Services

// An icon in the palette's accent colour.
MaterialIcon {
    property string icon

    name: icon
    color: Theme.accent
}
