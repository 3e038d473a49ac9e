#pragma once

#include "player/player_session.h"
#include "services/speedtest/speed_test_limits.h"

#include <QObject>
#include <QString>
#include <chrono>

// What start-up knows that some screens need and no service holds: the deployment's outside
// endpoints and the lengths tests shorten. Fixed for the run.
class ScreenOptions : public QObject {
    Q_OBJECT

public:
    struct Values {
        // The home tab waits this long before asking for "Recently added".
        std::chrono::milliseconds homeArrivalsDelay{2000};
        SessionTimings playerTimings{};
        SpeedTestLimits speedTestLimits{};
        QString speedTestHost;
        QString speedTestSite;
    };

    explicit ScreenOptions(Values values, QObject* parent = nullptr)
        : QObject(parent), _values(std::move(values)) {}

    const Values& values() const { return _values; }
    std::chrono::milliseconds homeArrivalsDelay() const { return _values.homeArrivalsDelay; }
    const SessionTimings& playerTimings() const { return _values.playerTimings; }
    const SpeedTestLimits& speedTestLimits() const { return _values.speedTestLimits; }
    const QString& speedTestHost() const { return _values.speedTestHost; }
    const QString& speedTestSite() const { return _values.speedTestSite; }

private:
    Values _values;
};
