/*
 * Moves the focus over the guide grid. Every move ends in _set(), which keeps row and time in
 * range, shifts the model's window when the time falls outside it, and signals only a real change.
 * Stepping by programme relies on the model's loaded cells.
 */
#include "controllers/guide/guide_navigator.h"

#include "controllers/guide/guide_grid_model.h"

#include <QDateTime>

namespace {
constexpr qint64 kDay = 24 * 3600;
}

GuideNavigator::GuideNavigator(QObject* parent) : QObject(parent) {}

void GuideNavigator::setModel(GuideGridModel* model) {
    if (_model == model)
        return;
    _model = model;
    emit modelChanged();
    if (_model)
        _set(0, _model->now());
}

void GuideNavigator::setMirrored(bool mirrored) {
    if (_mirrored == mirrored)
        return;
    _mirrored = mirrored;
    emit mirroredChanged();
}

void GuideNavigator::setRowsPerPage(int rows) {
    rows = qMax(1, rows);
    if (_rowsPerPage == rows)
        return;
    _rowsPerPage = rows;
    emit rowsPerPageChanged();
}

qint64 GuideNavigator::windowFor(qint64 time) {
    // Starts one step before the half hour holding the time: 5000 gives 5000 - 1400 - 1800 = 1800.
    // The added kStep keeps the remainder from going negative for times before 1970.
    return time - ((time % kStep) + kStep) % kStep - kStep;
}

void GuideNavigator::earlier() {
    if (!_model)
        return;
    _model->load(_row);
    const auto cell = _model->cellAt(_row, _time);
    if (!cell) {
        _set(_row, _time - kStep);
        return;
    }
    // Onto the start of the programme before, as far as the window (which may move) shows it.
    const qint64 before = cell->programme.start - 1;
    // This may move the window and so drop the cells, hence the second load. If the row is not in
    // by then, the focus stays on the last second before the old programme.
    _set(_row, before);
    _model->load(_row);
    if (const auto prev = _model->cellAt(_row, before))
        _set(_row, qMax(prev->programme.start, _model->windowStart()));
}

void GuideNavigator::later() {
    if (!_model)
        return;
    _model->load(_row);
    const auto cell = _model->cellAt(_row, _time);
    // A stop is exclusive, so it is already the first second of whatever follows.
    _set(_row, cell ? cell->programme.stop : _time + kStep);
}

void GuideNavigator::previousDay() {
    _set(_row, _time - kDay);
}

void GuideNavigator::nextDay() {
    _set(_row, _time + kDay);
}

int GuideNavigator::day() const {
    if (!_model)
        return 0;
    const QDate now = QDateTime::fromSecsSinceEpoch(_model->now()).date();
    return int(now.daysTo(QDateTime::fromSecsSinceEpoch(_time).date()));
}

void GuideNavigator::goNow() {
    if (_model)
        _set(_row, _model->now());
}

void GuideNavigator::focus(int row, qint64 time) {
    _set(row, time);
}

void GuideNavigator::_moveRow(int by) {
    _set(_row + by, _time);
}

void GuideNavigator::_set(int row, qint64 time) {
    if (!_model)
        return;
    const int rows = _model->rowCount();
    row = rows > 0 ? qBound(0, row, rows - 1) : 0;
    const qint64 now = _model->now();
    time = qBound(now - kPastDays * kDay, time, now + kFutureDays * kDay);
    // Done before focusChanged, so its listeners already find the new window.
    if (time < _model->windowStart() || time >= _model->windowEnd())
        _model->setWindow(windowFor(time), _model->windowMinutes());
    if (row == _row && time == _time)
        return;
    _row = row;
    _time = time;
    emit focusChanged();
}
