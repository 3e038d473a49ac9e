#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// Helpers shared by the browse pages: the phone test, a text's reading direction, and the
// count of entries into the live tab (the live screen refocuses its categories on each).
// One instance per engine; the app has one engine for its whole run, so the count lives as
// long as the process and a test's engine starts from 0.
class Browse : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int liveTabEntered READ liveTabEntered NOTIFY liveTabEnteredChanged FINAL)

public:
    using QObject::QObject;

    // A phone layout: the shorter window side below 600; an unknown (0) size is not a phone.
    Q_INVOKABLE static bool isPhone(qreal width, qreal height);
    // Qt::RightToLeft when the first Latin or Hebrew/Arabic code point is the latter.
    Q_INVOKABLE static int directionOf(const QString& text);

    int liveTabEntered() const { return _liveTabEntered; }
    Q_INVOKABLE void enterLiveTab();

signals:
    void liveTabEnteredChanged();

private:
    int _liveTabEntered = 0;
};
