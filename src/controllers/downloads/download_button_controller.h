#pragma once

#include "l10n/translator.h"
#include "services/downloads/downloads.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The state of one download button: finds the download of its request's key and gives the
// label, icon and action the button shows, following every change of the manager.
class DownloadButtonController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Downloads* downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged FINAL)
    // A DownloadRequest's fields by name (key, url, ext, title, subtitle, image, progressKey,
    // chunks).
    Q_PROPERTY(QVariantMap request READ request WRITE setRequest NOTIFY requestChanged FINAL)
    // Texts follow the translator's language.
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged FINAL)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString icon READ icon NOTIFY stateChanged FINAL)
    // Activating does something (start, retry, pause or resume).
    Q_PROPERTY(bool actionable READ actionable NOTIFY stateChanged FINAL)
    // Neither complete nor failed: the compact form rings its icon with the progress.
    Q_PROPERTY(bool inProgress READ inProgress NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool complete READ complete NOTIFY stateChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged FINAL)

public:
    explicit DownloadButtonController(QObject* parent = nullptr);

    Downloads* downloads() const { return _downloads; }
    void setDownloads(Downloads* downloads);
    QVariantMap request() const { return _request; }
    void setRequest(const QVariantMap& request);
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    QString lang() const { return _lang; }
    // The language without a translator (tests).
    void setLang(const QString& lang);

    QString label() const;
    QString icon() const;
    bool actionable() const;
    bool inProgress() const;
    bool complete() const;
    double progress() const;

    Q_INVOKABLE void activate();

signals:
    void downloadsChanged();
    void requestChanged();
    void translatorChanged();
    void langChanged();
    void stateChanged();

private:
    std::optional<Download> _download() const;

    QPointer<Downloads> _downloads;
    QVariantMap _request;
    QPointer<Translator> _translator;
    QString _lang = QStringLiteral("ar");
};
