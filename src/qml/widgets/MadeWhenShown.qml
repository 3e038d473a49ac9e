import QtQuick

// A part hidden when its screen opens: made the first time it shows, then kept (hidden again
// when shown turns false), so the screen's first frame does not pay for it.
Loader {
    property bool shown: false

    visible: shown
    active: false
    onShownChanged: {
        if (shown)
            active = true;
    }
    Component.onCompleted: {
        if (shown)
            active = true;
    }
}
