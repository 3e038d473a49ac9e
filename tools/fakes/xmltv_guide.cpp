/*
 * Builds the whole guide in memory, going over the channel list twice: first for the channel
 * entries, then for the programmes that ProgrammeGuide draws for a window around `now`. Only
 * guideId ties a programme to its channel entry, so both passes must write the same value.
 */
#include "fakes/xmltv_guide.h"

#include <QDateTime>
#include <QXmlStreamWriter>

// The offset is fixed text, so the digits must be formatted in UTC; 0 gives "19700101000000
// +0000".
QString XmltvGuide::time(qint64 secondsSince1970) {
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC)
               .toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral(" +0000");
}

QByteArray XmltvGuide::write(const QList<FakeGuideChannel>& channels, qint64 now) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("tv"));
    xml.writeAttribute(QStringLiteral("generator-info-name"), QStringLiteral("ombrix-demo"));
    for (const FakeGuideChannel& channel : channels) {
        xml.writeStartElement(QStringLiteral("channel"));
        xml.writeAttribute(QStringLiteral("id"), channel.guideId);
        xml.writeTextElement(QStringLiteral("display-name"), channel.name);
        if (!channel.logo.isEmpty()) {
            // The empty element's tag stays open until the next element is written, so src still
            // lands on icon.
            xml.writeEmptyElement(QStringLiteral("icon"));
            xml.writeAttribute(QStringLiteral("src"), channel.logo);
        }
        xml.writeEndElement();
    }
    // Programmes that overlap an edge come back whole, so the first may start before `from` and
    // the last stop after `to`.
    const qint64 from = now - ProgrammeGuide::kDaysBack * ProgrammeGuide::kDay;
    const qint64 to = now + ProgrammeGuide::kDaysAhead * ProgrammeGuide::kDay;
    for (const FakeGuideChannel& channel : channels) {
        const QString lang = channel.arabic ? QStringLiteral("ar") : QStringLiteral("en");
        for (const FakeGuideProgramme& p : ProgrammeGuide::programmes(channel, from, to)) {
            xml.writeStartElement(QStringLiteral("programme"));
            xml.writeAttribute(QStringLiteral("start"), time(p.start));
            xml.writeAttribute(QStringLiteral("stop"), time(p.stop));
            xml.writeAttribute(QStringLiteral("channel"), channel.guideId);
            for (const auto& [name, value] : {std::pair{QStringLiteral("title"), p.title},
                                              std::pair{QStringLiteral("desc"), p.description}}) {
                xml.writeStartElement(name);
                xml.writeAttribute(QStringLiteral("lang"), lang);
                xml.writeCharacters(value);
                xml.writeEndElement();
            }
            // Unlike title and desc, which are written even when empty, an empty category leaves
            // no element.
            if (!p.category.isEmpty())
                xml.writeTextElement(QStringLiteral("category"), p.category);
            xml.writeEndElement();
        }
    }
    // Also closes the tv element, which is still open here.
    xml.writeEndDocument();
    return out;
}
