/*
 * Turns a catalogue into playlist text in one pass: channels first, then movies, then the episodes
 * of each series. Channels come from ProgrammeGuide::channels(), so their ids follow the same
 * rules as the guide's, while movies and series are read straight from the JSON. Writer gathers
 * the output and builds every address from one account; write() calls header() first and take()
 * last.
 */
#include "fakes/m3u_playlist.h"

#include "fakes/fake_xtream_server.h"
#include "fakes/programme_guide.h"

#include <QHash>
#include <QUrl>

namespace {

// Ids arrive as numbers or as texts, and both must give the same key: 12 and "12" both become
// "12". Null, missing and other kinds of value become an empty text, which callers treat as
// absent.
QString text(const QJsonValue& value) {
    return value.isString() ? value.toString()
                            : (value.isDouble() ? value.toVariant().toString() : QString());
}

QString oneLine(QString s) {
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString attribute(const QString& s) {
    return oneLine(s).replace(QLatin1Char('"'), QLatin1Char('\''));
}

// Categories sharing an id keep the last name. Looking up an unknown id later gives an empty
// group, so the entry is still written.
QHash<QString, QString> categoryNames(const QJsonArray& categories) {
    QHash<QString, QString> names;
    for (const QJsonValue& c : categories)
        names.insert(text(c["category_id"]), text(c["category_name"]));
    return names;
}

class Writer {
public:
    // User name and password become path segments in stream addresses, so they are percent-encoded
    // here: a "/" in a password would otherwise split the path. guideAddress() uses the plain
    // account fields instead, since QUrlQuery does its own encoding. The account is held by
    // reference and must outlive the Writer.
    explicit Writer(const M3uPlaylist::Account& account)
        : _account(account),
          _credentials(QString::fromLatin1(QUrl::toPercentEncoding(account.username)) + '/' +
                       QString::fromLatin1(QUrl::toPercentEncoding(account.password))) {}

    void header() { _out += "#EXTM3U x-tvg-url=\"" + attribute(guideAddress()).toUtf8() + "\"\n"; }

    // `extra` lands right after the closing quote of group-title, so it must be empty or start
    // with a space, with its values already passed through attribute(). The name appears twice: as
    // an attribute, with double quotes replaced, and after the comma, where quotes are harmless
    // and only line breaks are removed.
    void entry(const QString& guideId, const QString& name, const QString& logo,
               const QString& group, const QString& extra, const QString& address) {
        _out += "#EXTINF:-1 tvg-id=\"" + attribute(guideId).toUtf8() + "\" tvg-name=\"" +
                attribute(name).toUtf8() + "\" tvg-logo=\"" + attribute(logo).toUtf8() +
                "\" group-title=\"" + attribute(group).toUtf8() + '"' + extra.toUtf8() + ',' +
                oneLine(name).toUtf8() + '\n' + address.toUtf8() + '\n';
    }

    QString stream(const QString& kind, const QString& id, const QString& ext) const {
        return _account.base + '/' + kind + '/' + _credentials + '/' + id + '.' + ext;
    }

    // The braces stay literal in the playlist, for the player to fill in with the programme's
    // length in minutes and its start. The order of the parts must match the "/timeshift/" path
    // the server reads.
    QString timeshiftTemplate(const QString& id) const {
        return _account.base + QStringLiteral("/timeshift/") + _credentials +
               QStringLiteral("/{duration:60}/{Y}-{m}-{d}:{H}-{M}/") + id + QStringLiteral(".ts");
    }

    QString guideAddress() const {
        QUrl url(_account.base + QStringLiteral("/xmltv.php"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("username"), _account.username);
        query.addQueryItem(QStringLiteral("password"), _account.password);
        url.setQuery(query);
        return url.toString(QUrl::FullyEncoded);
    }

    // Moves the buffer out, so nothing may be read from the Writer afterwards.
    QByteArray take() { return std::move(_out); }

private:
    const M3uPlaylist::Account& _account;
    QString _credentials;
    QByteArray _out;
};

QString extension(const QJsonValue& value) {
    const QString ext = text(value);
    return ext.isEmpty() ? QStringLiteral("mp4") : ext;
}

} // namespace

QByteArray M3uPlaylist::write(const FakeXtreamCatalogue& catalogue, const Account& account) {
    Writer w(account);
    w.header();
    int archived = 0;
    for (const FakeGuideChannel& channel : ProgrammeGuide::channels(catalogue)) {
        QString extra;
        if (channel.archiveDays > 0) {
            const QString days = QString::number(channel.archiveDays);
            // Counts only channels with an archive: the second, sixth, tenth and so on get the
            // template. Both values go into one arg() call because the template may hold
            // percent-encoded credentials; with chained calls, a "%2F" from the first value could
            // be taken for the marker %2.
            if (archived++ % 4 == 1)
                extra = QStringLiteral(" catchup=\"default\" catchup-days=\"%1\" "
                                       "catchup-source=\"%2\"")
                            .arg(days, attribute(w.timeshiftTemplate(channel.streamId)));
            else
                extra = QStringLiteral(" catchup=\"xc\" catchup-days=\"%1\"").arg(days);
        }
        w.entry(channel.guideId, channel.name, channel.logo, channel.category, extra,
                w.stream(QStringLiteral("live"), channel.streamId,
                         account.hls ? QStringLiteral("m3u8") : QStringLiteral("ts")));
    }
    const QHash<QString, QString> movieGroups = categoryNames(catalogue.vodCategories);
    for (const QJsonValue& value : catalogue.vodStreams) {
        const QString id = text(value["stream_id"]);
        if (!value.isObject() || id.isEmpty())
            continue;
        w.entry(QString(), text(value["name"]), text(value["stream_icon"]),
                movieGroups.value(text(value["category_id"])), QString(),
                w.stream(QStringLiteral("movie"), id, extension(value["container_extension"])));
    }
    const QHash<QString, QString> seriesGroups = categoryNames(catalogue.seriesCategories);
    for (const QJsonValue& value : catalogue.series) {
        const QString seriesId = text(value["series_id"]);
        // Episodes are found only in seriesInfo, so a series without details there adds no
        // entries.
        if (!value.isObject() || !catalogue.seriesInfo.contains(seriesId))
            continue;
        const QString name = text(value["name"]);
        const QString group = seriesGroups.value(text(value["category_id"]));
        const QJsonValue seasons = catalogue.seriesInfo.value(seriesId).value("episodes");
        // Servers key seasons by number, or send a list of lists.
        QList<std::pair<QString, QJsonArray>> bySeason;
        // Both shapes become pairs of season text and episodes. In a list the position gives the
        // number, so the first inner list is season "1".
        if (seasons.isObject()) {
            const QJsonObject object = seasons.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                bySeason.append({it.key(), it.value().toArray()});
        } else {
            const QJsonArray list = seasons.toArray();
            for (qsizetype s = 0; s < list.size(); ++s)
                bySeason.append({QString::number(s + 1), list.at(s).toArray()});
        }
        // Season "1" with episode_num 3 or "3" is titled "S01E03" after the series name; a number
        // that cannot be read counts as 0. An episode without its own picture takes the series
        // cover.
        for (const auto& [season, episodes] : bySeason)
            for (const QJsonValue& episode : episodes) {
                const QString id = text(episode["id"]);
                if (id.isEmpty())
                    continue;
                const QString logo = text(episode["info"]["movie_image"]);
                w.entry(QString(),
                        QStringLiteral("%1 S%2E%3")
                            .arg(name)
                            .arg(season.toInt(), 2, 10, QLatin1Char('0'))
                            .arg(text(episode["episode_num"]).toInt(), 2, 10, QLatin1Char('0')),
                        logo.isEmpty() ? text(value["cover"]) : logo, group, QString(),
                        w.stream(QStringLiteral("series"), id,
                                 extension(episode["container_extension"])));
            }
    }
    return w.take();
}
