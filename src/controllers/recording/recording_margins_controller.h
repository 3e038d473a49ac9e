/*
 * Offers the store's two recording margins as properties, with the minutes to choose from. No copy
 * is kept here: reads and writes go through to the store, and one changed signal serves the store
 * and both margins.
 */
#pragma once

#include "services/recording/recordings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

// The settings' choice of the minutes a scheduled programme is recorded before its start and
// after its end.
class RecordingMarginsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Recordings* recordings READ recordings WRITE setRecordings NOTIFY changed FINAL)
    Q_PROPERTY(int before READ before WRITE setBefore NOTIFY changed FINAL)
    Q_PROPERTY(int after READ after WRITE setAfter NOTIFY changed FINAL)
    // The minutes offered for each.
    Q_PROPERTY(QList<int> beforeChoices READ beforeChoices CONSTANT FINAL)
    Q_PROPERTY(QList<int> afterChoices READ afterChoices CONSTANT FINAL)

public:
    using QObject::QObject;

    Recordings* recordings() const { return _recordings; }
    void setRecordings(Recordings* recordings);
    // Without a store this gives 1 and after() gives 2. Each is among its own choices, so keep
    // them there when editing either list.
    int before() const { return _recordings ? _recordings->marginBefore() : 1; }
    void setBefore(int minutes);
    int after() const { return _recordings ? _recordings->marginAfter() : 2; }
    void setAfter(int minutes);
    QList<int> beforeChoices() const { return {0, 1, 2, 5, 10}; }
    QList<int> afterChoices() const { return {0, 2, 5, 10, 15, 30}; }

signals:
    void changed();

private:
    // Not owned: once the store is destroyed this reads as null.
    QPointer<Recordings> _recordings;
};
