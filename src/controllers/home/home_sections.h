#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

// The six sections of the home screen and which one is shown. A section's page is built on its
// first visit and kept from then on, so its state survives switching away and back.
class HomeSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int current READ current NOTIFY currentChanged FINAL)
    Q_PROPERTY(QList<bool> visited READ visited NOTIFY visitedChanged FINAL)
    Q_PROPERTY(QStringList ids READ ids CONSTANT FINAL)

public:
    using QObject::QObject;

    // In tab order: home, live, movie, series, downloads, settings.
    static const QStringList& sectionIds();

    int current() const { return _current; }
    QList<bool> visited() const { return _visited; }
    QStringList ids() const { return sectionIds(); }

    // Shows the section with that id; an unknown id changes nothing.
    Q_INVOKABLE void go(const QString& id);
    // A back press: away from home it shows home and answers true (the press is used up);
    // on home it answers false.
    Q_INVOKABLE bool back();

signals:
    void currentChanged();
    void visitedChanged();
    // The live section came back on screen after another section: its category list puts the
    // focus back on the selected category.
    void liveReentered();

private:
    int _current = 0;
    QList<bool> _visited{true, false, false, false, false, false};
};
