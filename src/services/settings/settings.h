/*
 * Declares the object that holds the viewer's choices as properties a QML interface can bind to,
 * backed by a key-value store. Getters answer from memory, so before load() they give the initial
 * values below. load() emits no signal, so a binding made earlier keeps showing the old value
 * until a setter emits; load first, then bind. Every property except the sort map is writable
 * directly.
 */
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class Preferences;

// The viewer's persisted preferences. Setters change the value in memory, start the write and
// tell observers (changed() plus the property's own signal) in that order.
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString paletteId READ paletteId WRITE setPalette NOTIFY paletteIdChanged FINAL)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged FINAL)
    Q_PROPERTY(
        QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        QString liveFormat READ liveFormat WRITE setLiveFormat NOTIFY liveFormatChanged FINAL)
    Q_PROPERTY(QString engine READ engine WRITE setEngine NOTIFY engineChanged FINAL)
    Q_PROPERTY(QString engineVod READ engineVod WRITE setEngineVod NOTIFY engineVodChanged FINAL)
    Q_PROPERTY(
        QString externalApp READ externalApp WRITE setExternalApp NOTIFY externalAppChanged FINAL)
    Q_PROPERTY(QString decoder READ decoder WRITE setDecoder NOTIFY decoderChanged FINAL)
    Q_PROPERTY(double subtitleScale READ subtitleScale WRITE setSubtitleScale NOTIFY
                   subtitleScaleChanged FINAL)
    Q_PROPERTY(QString frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged FINAL)
    Q_PROPERTY(bool autoNext READ autoNext WRITE setAutoNext NOTIFY autoNextChanged FINAL)
    Q_PROPERTY(QString audioLang READ audioLang WRITE setAudioLang NOTIFY audioLangChanged FINAL)
    Q_PROPERTY(QString subLang READ subLang WRITE setSubLang NOTIFY subLangChanged FINAL)
    Q_PROPERTY(QVariantMap sort READ sortMap NOTIFY sortChanged FINAL)

public:
    explicit Settings(QObject* parent = nullptr);

    // load() looks up "sort_" plus each name here, for example "sort_movie". A new name also needs
    // an entry in _sort, or its order starts as empty text.
    static const QStringList sortSections;

    // Reads every value from the store and keeps the store for later writes. Tells nobody.
    void load(Preferences* store);

    QString paletteId() const { return _paletteId; }
    QString language() const { return _language; }
    QString appearance() const { return _appearance; }
    QString liveFormat() const { return _liveFormat; }
    QString engine() const { return _engine; }
    QString engineVod() const { return _engineVod; }
    QString externalApp() const { return _externalApp; }
    QString decoder() const { return _decoder; }
    double subtitleScale() const { return _subtitleScale; }
    QString frameRate() const { return _frameRate; }
    bool autoNext() const { return _autoNext; }
    QString audioLang() const { return _audioLang; }
    QString subLang() const { return _subLang; }
    QMap<QString, QString> sort() const { return _sort; }
    // Gives empty text for a section that has no entry.
    Q_INVOKABLE QString sortOf(const QString& section) const { return _sort.value(section); }
    // Copies the orders into the variant map type that the `sort` property exposes.
    QVariantMap sortMap() const;

public slots:
    void setPalette(const QString& id);
    void setLanguage(const QString& code);
    void setAppearance(const QString& mode);
    void setLiveFormat(const QString& format);
    void setEngine(const QString& engine);
    void setEngineVod(const QString& engine);
    void setExternalApp(const QString& app);
    void setDecoder(const QString& decoder);
    void setSubtitleScale(double scale);
    void setFrameRate(const QString& mode);
    void setAutoNext(bool on);
    void setAudioLang(const QString& code);
    void setSubLang(const QString& code);
    // The way to change the `sort` property, which has no WRITE function: one section at a time,
    // leaving the others as they are.
    void setSort(const QString& section, const QString& order);

signals:
    // Follows the specific signal of every setter, so one connection is enough to notice any
    // change made through them.
    void changed();
    void paletteIdChanged();
    void languageChanged();
    void appearanceChanged();
    void liveFormatChanged();
    void engineChanged();
    void engineVodChanged();
    void externalAppChanged();
    void decoderChanged();
    void subtitleScaleChanged();
    void frameRateChanged();
    void autoNextChanged();
    void audioLangChanged();
    void subLangChanged();
    void sortChanged();

private:
    void _write(const QString& key, const QVariant& value);

    // Not owned: the store must outlive the last setter call. load() dereferences it at once, so
    // null must not be passed there.
    Preferences* _store = nullptr;
    // The initial values from here on mostly serve as load()'s fallbacks for missing keys. The
    // engines, the decoder and the two languages are exceptions: load() names their fallbacks
    // itself, so a changed default has to be changed there as well.
    QString _paletteId = "gold";
    QString _language = "ar";
    QString _appearance = "light";
    QString _liveFormat = "ts";
    QString _engine = "exo";
    QString _engineVod = "exo";
    QString _externalApp = "vlc";
    QString _decoder = "compat";
    double _subtitleScale = 1.0;
    QString _frameRate = "off";
    bool _autoNext = true;
    // Empty is an accepted value for both languages and also what load() puts in place of an
    // unknown one.
    QString _audioLang;
    QString _subLang;
    QMap<QString, QString> _sort{{"movie", "server"}, {"series", "server"}};
};
