#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>

// The stream information map from the picture size and mpv's properties as text, keyed by
// property name. Text that does not parse leaves its field empty (or its key out), never fails.
QVariantMap streamInfoFrom(qint64 width, qint64 height, const QHash<QByteArray, QString>& text);
