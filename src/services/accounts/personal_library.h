#pragma once

#include "models/category.h"
#include "models/progress.h"
#include "models/saved_item.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <optional>

class Preferences;

// The viewer's own data for the current account: favourites, recents, resume positions, hidden
// categories and the category order. Every change is written at once under a key ending with
// the account's id, then observers are told (changed()).
class PersonalLibrary : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentsPerKind = 40;

    explicit PersonalLibrary(Preferences* store, QObject* parent = nullptr);

    // Replaces the whole library with the stored one of the account. Tells nobody.
    void load(const QString& accountId);
    // The keys this library keeps for an account, for removing the account.
    static QStringList keysFor(const QString& accountId);

    const QList<SavedItem>& favorites() const { return _favorites; }
    const QList<SavedItem>& recents() const { return _recents; }
    const QHash<QString, Progress>& progress() const { return _progress; }

    QList<SavedItem> favoritesOf(const QString& kind) const;
    bool isFavorite(const QString& kind, const QString& id) const;
    void toggleFavorite(const SavedItem& item);

    QList<SavedItem> recentOf(const QString& kind) const;
    QList<SavedItem> continueWatching(const QString& kind) const;
    QList<SavedItem> recentLibrary() const;
    std::optional<SavedItem> lastWatched(const QString& seriesId) const;
    void addRecent(const SavedItem& item);
    // Takes one item off the recents, and so off "Continue watching"; a film's resume position
    // goes with it, or it would stay in "Continue watching".
    void removeRecent(const QString& kind, const QString& id);

    std::optional<Progress> progressOf(const QString& key) const;
    // Position and duration in milliseconds.
    void saveProgress(const QString& key, qint64 positionMs, qint64 durationMs);

    bool isHidden(const QString& section, const Category& category) const;
    QList<Category> visibleCategories(const QString& section,
                                      const QList<Category>& categories) const;
    QList<Category> filterCategories(const QString& section,
                                     const QList<Category>& categories) const;
    void setHidden(const QString& section, const QList<Category>& categories,
                   const QSet<QString>& ids);

    bool hasCustomOrder(const QString& section) const;
    void moveCategory(const QString& section, const QList<Category>& categories,
                      const QString& categoryId, int index);
    void resetOrder(const QString& section);

signals:
    void changed();

private:
    void _write(const QString& prefix, const QByteArray& json);
    void _saveFavorites();
    void _saveRecents();
    void _saveProgress();
    void _saveHidden();
    void _saveOrder();

    Preferences* _store;
    QString _accountId;
    QList<SavedItem> _favorites;
    QList<SavedItem> _recents;
    QHash<QString, Progress> _progress;
    QMap<QString, QSet<QString>> _hidden;
    QMap<QString, QStringList> _order;
};
