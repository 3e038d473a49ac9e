#pragma once

// A window with the real start-up and QML registration on a throw-away preferences store,
// showing a scene written inline. Header-only: used by tests that link the app library.

#include "app/startup.h"
#include "support/startup_wait.h"
#include "services/settings/settings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

class QuickScene {
public:
    explicit QuickScene(const QString& language = QStringLiteral("en"))
        : _startup({.deploymentPath = QStringLiteral("/nonexistent.json"),
                    .preferencesPath = _dir.filePath("ombrix.ini"),
                    .credentialService = QStringLiteral("ombrix-test"),
                    .credentialFallbackPath = _dir.filePath("credentials.json")}) {
        if (!startAndWait(_startup))
            qWarning("start-up did not finish");
        _startup.settings()->setLanguage(language);
        _startup.registerWith(_view.engine());
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        _view.resize(1000, 700);
    }

    // Loads scene (QML text), shows it and waits until it can take key focus.
    bool load(const QByteArray& scene) {
        QQmlComponent component(_view.engine());
        component.setData(scene, QUrl(QStringLiteral("qrc:/tests/Scene.qml")));
        if (component.isError()) {
            qWarning() << component.errors();
            return false;
        }
        _view.setContent(component.url(), &component, component.create());
        _view.show();
        _view.requestActivate();
        return QTest::qWaitForWindowActive(&_view) && _view.rootObject();
    }

    QQuickView& view() { return _view; }
    Settings* settings() { return _startup.settings(); }
    QQuickItem* root() { return _view.rootObject(); }
    // The item named name anywhere in the visual tree (loaded items included).
    QQuickItem* item(const QString& name) { return find(root(), name); }
    static QQuickItem* find(QQuickItem* from, const QString& name) {
        if (!from || from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QString focusName() {
        QQuickItem* item = _view.activeFocusItem();
        // The control that holds the focus: the item itself or the nearest named ancestor.
        while (item && item->objectName().isEmpty())
            item = item->parentItem();
        return item ? item->objectName() : QString();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&_view, key, modifiers);
    }
    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(&_view, c.toLatin1());
    }
    void click(QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&_view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private:
    QTemporaryDir _dir;
    Startup _startup;
    QQuickView _view;
};
