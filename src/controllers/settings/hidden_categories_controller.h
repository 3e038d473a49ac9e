#pragma once

#include "controllers/settings/hidden_category_model.h"
#include "models/category.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration/qqmlintegration.h>
#include <memory>
#include <optional>

class AccountSession;
class ParentalLock;
Q_MOC_INCLUDE("services/parental/parental_lock.h")

// The hidden-categories screen: one section's categories from the current account's server,
// filtered by a search, each marked hidden or visible by the personal library (the adult default
// until the viewer chooses), and the choices that change the section's hidden set. Beside it
// each category's parental lock: adult ones are always locked, others by the viewer's hand.
class HiddenCategoriesController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY sessionChanged FINAL)
    Q_PROPERTY(ParentalLock* parental READ parental WRITE setParental NOTIFY parentalChanged FINAL)
    // "live" (at start), "movie" or "series".
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged FINAL)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    // A translation key; empty while there is no error.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged FINAL)
    // Over the whole section, whatever the search shows.
    Q_PROPERTY(int total READ total NOTIFY countsChanged FINAL)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(HiddenCategoryModel* rows READ rows CONSTANT FINAL)

public:
    explicit HiddenCategoriesController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    ParentalLock* parental() const;
    void setParental(ParentalLock* parental);
    QString section() const { return _section; }
    void setSection(const QString& section);
    QString query() const { return _query; }
    bool loading() const { return _loading; }
    QString error() const { return _error; }
    bool empty() const { return !_loading && _error.isEmpty() && _cats && _cats->isEmpty(); }
    int total() const { return _cats ? int(_cats->size()) : 0; }
    int hiddenCount() const { return int(_hiddenIds().size()); }
    HiddenCategoryModel* rows() { return &_rows; }

    Q_INVOKABLE void search(const QString& text);
    Q_INVOKABLE void toggle(const QString& categoryId);
    // An adult category stays locked whatever the hand says.
    Q_INVOKABLE void toggleLock(const QString& categoryId);
    Q_INVOKABLE void showAll();
    Q_INVOKABLE void hideAll();
    Q_INVOKABLE void load();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sessionChanged();
    void parentalChanged();
    void sectionChanged();
    void queryChanged();
    void stateChanged();
    void countsChanged();

private:
    QSet<QString> _hiddenIds() const;
    void _setHidden(const QSet<QString>& ids);
    void _rebuild();

    QPointer<AccountSession> _session;
    QPointer<ParentalLock> _parental;
    QString _section = QStringLiteral("live");
    QString _query;
    bool _loading = false;
    QString _error;
    std::optional<QList<Category>> _cats;
    HiddenCategoryModel _rows;
    bool _complete = false;
    int _request = 0;
};
