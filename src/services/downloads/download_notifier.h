#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Shows one desktop notification per task through the freedesktop notification service and
// replaces it as the task moves on. Every call is asynchronous; without a session bus or a
// notification service nothing happens and nothing fails.
class DownloadNotifier : public QObject {
    Q_OBJECT
public:
    // `category` is the freedesktop hint the notifications carry.
    explicit DownloadNotifier(QObject* parent = nullptr);
    DownloadNotifier(QString category, QObject* parent);
    ~DownloadNotifier() override;

    // `percent` draws a progress bar where the service can.
    void show(const QString& taskId, const QString& title, const QString& body,
              std::optional<int> percent = std::nullopt);

private:
    struct State;
    // Shared with answers still on their way, which may arrive after we are gone.
    std::shared_ptr<State> _state;
    QString _category = QStringLiteral("transfer");
};
