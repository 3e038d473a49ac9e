#pragma once

#include "l10n/translator.h"
#include "services/recording/recordings.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

// The recordings as the downloads section lists them, newest first: the channel and programme,
// the date and length, whether it is writing (a red dot) or waiting for its time (a clock), and
// why one stopped. Rows carry their texts in `lang`; a writing row's length moves each second.
class RecordingListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        Recordings* recordings READ recordings WRITE setRecordings NOTIFY recordingsChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged FINAL)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Roles {
        RecordingIdRole = Qt::UserRole + 1,
        TitleRole,
        DetailRole,
        StatusLineRole,
        RecordingRole,
        ScheduledRole,
        PlayableRole,
        FailedRole,
    };
    Q_ENUM(Roles)

    explicit RecordingListModel(QObject* parent = nullptr);

    Recordings* recordings() const { return _recordings; }
    void setRecordings(Recordings* recordings);
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator);
    QString lang() const { return _lang; }
    void setLang(const QString& lang);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // One play item whose address is the part's file; none while it is written or scheduled.
    Q_INVOKABLE QVariantList playItems(int row) const;
    // Stops a writing one; keyed on the id, as rows move.
    Q_INVOKABLE void stop(const QString& id);
    // Forgets it with its file; a scheduled one is called off.
    Q_INVOKABLE void remove(const QString& id);

signals:
    void recordingsChanged();
    void translatorChanged();
    void countChanged();

private:
    void _sync();
    QString _title(const Recording& r) const;
    QString _detail(const Recording& r) const;
    QString _status(const Recording& r) const;

    QPointer<Recordings> _recordings;
    QPointer<Translator> _translator;
    QString _lang = QStringLiteral("ar");
    QList<Recording> _rows;
    QTimer _tick;
};
