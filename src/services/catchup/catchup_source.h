#pragma once

#include <QString>
#include <QUrl>

// What a playlist says about a channel's archive: its "catchup" kind, "catchup-days" and
// "catchup-source" template, beside the channel's own address.
struct CatchupSource {
    QString kind; // default, append, shift, flussonic (or fs), xc; case and spaces ignored
    int days = 0; // 0 or fewer: no archive
    QString sourceTemplate;
    QUrl channelUrl;

    bool operator==(const CatchupSource&) const = default;
};
