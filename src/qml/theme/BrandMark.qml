import QtQuick
import Ombrix

// The header mark: the reseller's logo when there is one, else the product emblem.
Item {
    id: mark

    property real size: 40
    // The address of the reseller's logo; empty when there is none.
    property string brandLogo: ""

    readonly property bool showsReseller: brandLogo !== "" && reseller.status !== Image.Error

    implicitHeight: size
    implicitWidth: showsReseller
                   ? (reseller.status === Image.Ready ? reseller.paintedWidth : size)
                   : asset.width

    Image {
        id: asset
        visible: !mark.showsReseller
        height: mark.size
        width: height * 4 / 3
        anchors.verticalCenter: parent.verticalCenter
        source: "image://ombrix/logo"
        sourceSize.height: Math.max(1, Math.round(height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    // Loads only when there is an address, so the emblem alone makes no request.
    Image {
        id: reseller
        visible: mark.showsReseller && status === Image.Ready
        source: mark.brandLogo
        height: mark.size
        width: 3 * mark.size
        anchors.verticalCenter: parent.verticalCenter
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        // Decoded no larger than the box it is shown in, whatever size the panel's file is.
        sourceSize.width: Math.max(1, Math.round(width * Screen.devicePixelRatio))
        sourceSize.height: Math.max(1, Math.round(height * Screen.devicePixelRatio))
        asynchronous: true
        cache: true
    }
}
