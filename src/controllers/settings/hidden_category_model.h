#pragma once

#include "models/category.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

// The rows of the hidden-categories screen: the categories shown (in server order), whether
// each is hidden, and whether the parental lock covers it (by hand, or fixed as adult).
class HiddenCategoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by HiddenCategoriesController")

public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, HiddenRole, LockedRole, LockFixedRole };

    struct Marks {
        bool hidden = false;
        bool locked = false;
        bool lockFixed = false;
        bool operator==(const Marks&) const = default;
    };

    explicit HiddenCategoryModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // New rows are a reset; the same rows with other marks change only the marks.
    void show(const QList<Category>& rows, const QSet<QString>& hidden,
              const QSet<QString>& locked = {}, const QSet<QString>& lockFixed = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Category> _rows;
    QList<Marks> _marks;
};
