#pragma once

#include <QObject>

// Whether the desktop is in a dark appearance, for the "system" appearance setting.
class SystemAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged FINAL)
public:
    explicit SystemAppearance(QObject* parent = nullptr);
    bool dark() const { return _dark; }

signals:
    void darkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _update();
    bool _dark = false;
};
