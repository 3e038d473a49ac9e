#pragma once

#include "l10n/translator.h"
#include "services/accounts/account_session.h"
#include "services/downloads/downloads.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

// The download list as the downloads screen shows it, in the manager's order (newest first),
// following every change of the manager. Rows carry their texts in `lang`.
class DownloadListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Downloads* downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged FINAL)
    // Where the resume positions of finished files are read.
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY sessionChanged FINAL)
    // Texts follow the translator's language.
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged FINAL)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Roles {
        TaskIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        ImageRole,
        StatusLineRole,
        FailedRole,
        CompleteRole,
        ProgressRole,
        ActionIconRole,
    };
    Q_ENUM(Roles)

    explicit DownloadListModel(QObject* parent = nullptr);

    Downloads* downloads() const { return _downloads; }
    void setDownloads(Downloads* downloads);
    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    QString lang() const { return _lang; }
    // The language without a translator (tests).
    void setLang(const QString& lang);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What activating the row does when it is not complete: pause a running download, resume
    // a paused or failed one. A complete one is played through playItems and startOf.
    Q_INVOKABLE void toggle(int row);
    // Keyed on the download, not its row: rows move while a question about one is open.
    Q_INVOKABLE void remove(const QString& taskId);
    // One play item whose address is the local file.
    Q_INVOKABLE QVariantList playItems(int row) const;
    // The saved position of the row's item in milliseconds, -1 without one.
    Q_INVOKABLE double startOf(int row) const;

signals:
    void downloadsChanged();
    void sessionChanged();
    void translatorChanged();
    void langChanged();
    void countChanged();

private:
    void _sync();

    QPointer<Downloads> _downloads;
    QPointer<AccountSession> _session;
    QPointer<Translator> _translator;
    QString _lang = QStringLiteral("ar");
    QList<Download> _rows;
};
