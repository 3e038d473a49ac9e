/*
 * Works out an entry's state and title from its fields, and decodes metadata text.
 */
#include "services/downloads/download.h"

#include <QJsonDocument>
#include <QJsonObject>

bool Download::active() const {
    return status != DownloadState::Complete && status != DownloadState::Paused &&
           !DownloadStates::isFailedGroup(status);
}

QString Download::title() const {
    const QString fromMeta = meta.value(QStringLiteral("title")).toString();
    return fromMeta.isEmpty() ? task.displayName : fromMeta;
}

// Valid JSON that is not an object, such as [1], gives an empty map just like unparsable text.
QVariantMap Download::decodeMeta(const QString& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() ? doc.object().toVariantMap() : QVariantMap{};
}
