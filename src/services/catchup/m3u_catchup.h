#pragma once

#include "services/catchup/catchup_source.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The archive address of a past programme on a playlist channel, by the channel's kind:
//
//  - default: the filled template is the whole address. A template without a kind is taken
//    as default.
//  - append: the filled template follows the channel's address as written ("?a=1" or "&a=1").
//  - shift: "?utc={utc}&lutc={lutc}" (or "&..." when the address has a query) follows the
//    channel's address; a template is not used.
//  - flussonic, fs: from the channel's address, its query kept: a last segment "mpegts" becomes
//    "timeshift_abs-{utc}.ts" and a last segment "NAME.m3u8" becomes
//    "NAME-{utc}-{duration}.m3u8"; any other address has no archive address.
//  - xc: from an Xtream channel address "<server>[/live]/<user>/<password>/<id>[.ext]", the
//    timeshift address of XtreamCatchup on the same server, its time written in `zone`.
//
// For flussonic and xc a template, when the playlist gives one, is used as for default. The
// placeholders are those of CatchupTemplate, filled with `zone` as the archive's zone. Only an
// http or https address comes out; anything else (another kind, an address of another scheme,
// a template CatchupTemplate refuses, times that are no programme) gives an empty text.
namespace M3uCatchup {

// The archive's days (CatchupWindow); address() builds an address whatever they say.
bool isPlayable(const CatchupSource& source, const QDateTime& start, const QDateTime& end,
                const QDateTime& now);

QString address(const CatchupSource& source, const QDateTime& start, const QDateTime& end,
                const QDateTime& now, const QTimeZone& zone = QTimeZone::utc());

} // namespace M3uCatchup
