#pragma once

#include "models/category.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

// The rows of the hidden-categories screen: the categories shown (in server order) and whether
// each is hidden.
class HiddenCategoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by HiddenCategoriesController")

public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, HiddenRole };

    explicit HiddenCategoryModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // New rows are a reset; the same rows with other marks change only the marks.
    void show(const QList<Category>& rows, const QSet<QString>& hidden);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Category> _rows;
    QList<bool> _hidden;
};
