import QtQuick
import Ombrix

// The logo emblem in a palette's colour (gold shows it as drawn).
Image {
    property string paletteId: Theme.palette.id

    source: "image://ombrix/crown/" + paletteId
    sourceSize.height: Math.max(1, Math.round(height * Screen.devicePixelRatio))
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false
}
