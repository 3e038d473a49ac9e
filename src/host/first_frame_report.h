#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QQuickWindow;

// What a start cost up to its first frame: wall time since the process began, the CPU time it
// spent and its peak resident memory. One line of text carries it between a program and the
// benchmark that runs it.
struct FirstFrameFigures {
    double firstFrameMs = 0;
    double cpuMs = 0;
    qint64 peakRssKiB = 0;

    // The figures of this process now, with the given time to the first frame.
    static FirstFrameFigures ofThisProcess(double firstFrameMs);
    QString toLine() const;
    // Empty unless line is a whole report.
    static std::optional<FirstFrameFigures> fromLine(const QString& line);
};

// Milliseconds since this process was created, by the kernel's record of its start
// (/proc/self/stat, in clock ticks since boot, so within one tick: 10 ms) against the boot
// clock. Counts the loading of the libraries before main, which a timer in main would miss.
double millisecondsSinceProcessStart();

// Prints the figures of the first frame swapped whose content was ready, once, and quits the
// application. contentReady is asked on the GUI thread before each frame is synchronised; a
// frame started before it answers true does not count.
class FirstFrameReport : public QObject {
    Q_OBJECT
public:
    FirstFrameReport(QQuickWindow* window, std::function<bool()> contentReady,
                     QObject* parent = nullptr);

signals:
    void reported(const QString& line);

private:
    void _report(double firstFrameMs);

    std::function<bool()> _contentReady;
    std::atomic<bool> _armed{false};
    // Taken from _armed while the frame is synchronised: the GUI thread may arm the next frame
    // before this one is swapped.
    bool _frameArmed = false;
    bool _swapped = false;
};
