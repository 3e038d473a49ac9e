#include "ui/word_mark_art.h"

#include "ui/theme_controller.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <cmath>

namespace {

const QString kWord = QStringLiteral("OMBRIX");
constexpr double kPixelSize = 30;
constexpr double kLetterSpacing = 3;

QFont fontAt(double scale) {
    QFont font(ThemeController::fontFamily());
    font.setPixelSize(std::max(1, int(std::lround(kPixelSize * scale))));
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing * scale);
    return font;
}

} // namespace

QFont WordMarkArt::font() {
    return fontAt(1);
}

QImage WordMarkArt::render(const QColor& light, const QColor& accent, const QSize& requested) {
    const QFontMetricsF natural(fontAt(1));
    const double scale =
        requested.height() > 0 ? requested.height() / std::max(1.0, natural.height()) : 1.0;
    const QFont font = fontAt(scale);
    const QFontMetricsF metrics(font);
    const QSize size(std::max(1, int(std::ceil(metrics.horizontalAdvance(kWord)))),
                     std::max(1, int(std::ceil(metrics.height()))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0.0, light);
    gradient.setColorAt(0.5, accent);
    gradient.setColorAt(1.0, QColor::fromRgbF(accent.redF() * 0.65f, accent.greenF() * 0.65f,
                                              accent.blueF() * 0.65f));
    painter.setFont(font);
    painter.setPen(QPen(QBrush(gradient), 0));
    painter.drawText(QPointF(0, metrics.ascent()), kWord);
    return image;
}

QImage WordMarkArt::fromId(const QString& id, const QSize& requested) {
    const QStringList parts = id.split(u'/');
    if (parts.size() != 2)
        return {};
    const QColor light(u'#' + parts[0]), accent(u'#' + parts[1]);
    if (!light.isValid() || !accent.isValid())
        return {};
    return render(light, accent, requested);
}
