#pragma once

#include <QQuickImageProvider>

// Serves the logo to QML: "logo" is the emblem as drawn, "crown/<palette id>" the emblem in
// that palette's colour (unchanged for gold, an unknown id counts as gold), "word/<light>/<accent>"
// the word of the logo in those colours (WordMarkArt).
class LogoImageProvider : public QQuickImageProvider {
public:
    LogoImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
