import QtQuick
import Ombrix

// A picture from the network (posters, logos, backdrops) with a placeholder that stands in
// while there is no address, while it loads and when it fails. Decoded at the size shown and
// cached on disk by the engine's network factory.
Item {
    id: image

    property string url: ""
    // "cover" fills the box and crops; "contain" shows the whole picture.
    property string fit: "cover"
    property string placeholder: "movie"
    readonly property bool loaded: picture.status === Image.Ready
    // Milliseconds an address must stay before it is fetched: a view scrolled fast then never
    // fetches, decodes and uploads the pictures that only fly past. 0 fetches at once.
    property int loadDelay: 0
    property string _shownUrl: ""

    onUrlChanged: _schedule()
    onLoadDelayChanged: _schedule()
    Component.onCompleted: _schedule()

    // Addresses come from servers: only web pictures, never a local file (a device such as
    // /dev/zero would be read without end) or a resource of the program's own.
    function _webUrl() {
        return /^https?:\/\/[^\/]/i.test(url) ? url : "";
    }

    function _schedule() {
        _shownUrl = "";
        if (loadDelay > 0 && _webUrl() !== "")
            settle.restart();
        else
            _shownUrl = _webUrl();
    }

    Timer {
        id: settle
        interval: image.loadDelay
        onTriggered: image._shownUrl = image._webUrl()
    }

    Rectangle {
        objectName: "placeholder"
        anchors.fill: parent
        visible: !image.loaded
        color: Theme.chip

        MaterialIcon {
            anchors.centerIn: parent
            name: image.placeholder
            size: Math.max(16, Math.min(48, Math.min(parent.width, parent.height) * 0.4))
            color: Theme.muted
        }
    }

    Image {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        // No address, no request; nor before the size is known, which would decode it whole.
        source: width > 0 && height > 0 ? image._shownUrl : ""
        visible: image.loaded
        asynchronous: true
        cache: true
        fillMode: image.fit === "contain" ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        // Decoded at the size shown; with the crop fill the decoder keeps enough to cover it.
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        clip: fillMode === Image.PreserveAspectCrop
    }
}
