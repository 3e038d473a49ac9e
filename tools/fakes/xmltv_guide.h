#pragma once

#include "fakes/programme_guide.h"

#include <QByteArray>
#include <QList>

// The programme guide as an XMLTV document: every channel with its name and logo, then its
// programmes from ProgrammeGuide::kDaysBack days before `now` to kDaysAhead days after, times
// in UTC ("20270104153000 +0000").
namespace XmltvGuide {

QByteArray write(const QList<FakeGuideChannel>& channels, qint64 now);
QString time(qint64 secondsSince1970);

} // namespace XmltvGuide
