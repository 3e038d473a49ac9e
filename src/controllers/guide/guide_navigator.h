#pragma once

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class GuideGridModel;

// The focus of the guide grid and what the keys do to it. The focus is a channel (row) and a
// moment (time): the programme focused is the one running then, so moving up or down keeps
// the time column. Left and right step programme by programme (by half an hour where a row has
// none loaded), mirrored when the layout runs right to left. The model's window follows the
// focus; time stays within [now - pastDays, now + futureDays].
class GuideNavigator : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(GuideGridModel* model READ model WRITE setModel NOTIFY modelChanged FINAL)
    Q_PROPERTY(int row READ row NOTIFY focusChanged FINAL)
    Q_PROPERTY(qint64 time READ time NOTIFY focusChanged FINAL)
    // The focus's day against the present's, in local time: -1 yesterday, 0 today, 1 tomorrow.
    Q_PROPERTY(int day READ day NOTIFY focusChanged FINAL)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged FINAL)
    Q_PROPERTY(
        int rowsPerPage READ rowsPerPage WRITE setRowsPerPage NOTIFY rowsPerPageChanged FINAL)

public:
    static constexpr qint64 kStep = 30 * 60;
    static constexpr int kPastDays = 7;
    static constexpr int kFutureDays = 7;

    explicit GuideNavigator(QObject* parent = nullptr);

    GuideGridModel* model() const { return _model; }
    void setModel(GuideGridModel* model);
    int row() const { return _row; }
    qint64 time() const { return _time; }
    int day() const;
    bool mirrored() const { return _mirrored; }
    void setMirrored(bool mirrored);
    int rowsPerPage() const { return _rowsPerPage; }
    void setRowsPerPage(int rows);

    // The keys as pressed: left and right swap when mirrored.
    Q_INVOKABLE void left() { _mirrored ? later() : earlier(); }
    Q_INVOKABLE void right() { _mirrored ? earlier() : later(); }
    Q_INVOKABLE void up() { _moveRow(-1); }
    Q_INVOKABLE void down() { _moveRow(1); }
    Q_INVOKABLE void pageUp() { _moveRow(-_rowsPerPage); }
    Q_INVOKABLE void pageDown() { _moveRow(_rowsPerPage); }
    Q_INVOKABLE void earlier();
    Q_INVOKABLE void later();
    // The same time a day before or after (within the guide's week).
    Q_INVOKABLE void previousDay();
    Q_INVOKABLE void nextDay();
    // Back to the present, on the same channel.
    Q_INVOKABLE void goNow();
    Q_INVOKABLE void focus(int row, qint64 time);

    // The window shown for a focus time: from the half hour before it.
    static qint64 windowFor(qint64 time);

signals:
    void modelChanged();
    void focusChanged();
    void mirroredChanged();
    void rowsPerPageChanged();

private:
    void _moveRow(int by);
    void _set(int row, qint64 time);

    QPointer<GuideGridModel> _model;
    int _row = 0;
    qint64 _time = 0;
    bool _mirrored = false;
    int _rowsPerPage = 8;
};
