#pragma once

#include "services/catalogue/catalogue.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <type_traits>

// One kind of catalogue (channels, movies or series) seen through the fields every browse view
// shows, so that one list model serves the three. Items are positions in the cached list.
class CatalogueSource {
public:
    virtual ~CatalogueSource() = default;

    virtual const CatalogueIndex& index() const = 0;
    virtual QString itemId(int item) const = 0;
    virtual QString title(int item) const = 0;
    virtual QString image(int item) const = 0; // movie icon, series cover, channel icon
    virtual std::optional<double> rating(int item) const = 0;
    virtual QString categoryId(int item) const = 0;
    virtual qint64 added(int item) const = 0;  // movies: added; series: lastModified
    virtual qint64 number(int item) const = 0; // channels: num
    // Only kinds that keep a resume position under their own id have one: "movie:" + id.
    virtual bool hasProgress() const = 0;
    virtual QString progressKey(int item) const = 0;
    // The record itself, as a QVariant of its type.
    virtual QVariant entry(int item) const = 0;
};

template <class T> class CatalogueSourceOf final : public CatalogueSource {
public:
    explicit CatalogueSourceOf(Catalogue<T> catalogue) : _catalogue(std::move(catalogue)) {}

    const T& record(int item) const { return _catalogue.items.at(item); }

    const CatalogueIndex& index() const override { return *_catalogue.index; }
    QString itemId(int item) const override { return record(item).id; }
    QString title(int item) const override { return record(item).name; }
    QString image(int item) const override {
        if constexpr (std::is_same_v<T, Series>)
            return record(item).cover;
        else
            return record(item).icon;
    }
    std::optional<double> rating(int item) const override {
        if constexpr (std::is_same_v<T, LiveStream>)
            return std::nullopt;
        else
            return record(item).rating;
    }
    QString categoryId(int item) const override { return record(item).categoryId; }
    qint64 added(int item) const override {
        if constexpr (std::is_same_v<T, VodStream>)
            return record(item).added;
        else if constexpr (std::is_same_v<T, Series>)
            return record(item).lastModified;
        else
            return 0;
    }
    qint64 number(int item) const override {
        if constexpr (std::is_same_v<T, LiveStream>)
            return record(item).num;
        else
            return 0;
    }
    bool hasProgress() const override { return std::is_same_v<T, VodStream>; }
    QString progressKey(int item) const override {
        return hasProgress() ? QLatin1String("movie:") + record(item).id : QString();
    }
    QVariant entry(int item) const override { return QVariant::fromValue(record(item)); }

private:
    Catalogue<T> _catalogue;
};
