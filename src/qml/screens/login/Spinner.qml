import QtQuick

// A small spinning arc for a button that is waiting.
Canvas {
    id: spinner

    property color color: "white"
    property real strokeWidth: 2.5
    property bool running: true

    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        ctx.lineWidth = strokeWidth;
        ctx.strokeStyle = color;
        ctx.lineCap = "round";
        ctx.beginPath();
        const r = Math.min(width, height) / 2 - strokeWidth;
        ctx.arc(width / 2, height / 2, r, 0, Math.PI * 1.5);
        ctx.stroke();
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.running && spinner.visible
    }
}
