#pragma once

#include <QObject>
#include <memory>

// Keeps the display awake through the desktop's screen saver service while active. Every call
// is asynchronous; where there is no session bus or no such service nothing happens.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setActive(bool active);
    bool active() const;
    // The service granted the inhibition and it has not been released yet.
    bool inhibited() const;
    // An inhibition was asked for and its answer has not arrived.
    bool pending() const;

private:
    struct State;

    void _inhibit();
    static void _release(State& state);

    // Shared with the answer of a request in flight, which may arrive after we are gone.
    std::shared_ptr<State> _state;
};
