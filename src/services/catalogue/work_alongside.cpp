/*
 * Offers one callable to the global thread pool, runs the other on the calling thread, then
 * collects the first or runs it here if no pool thread took it. SideWork records an exception
 * instead of letting it escape, so `run` can rethrow after both pieces end.
 */
#include "services/catalogue/work_alongside.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <exception>

namespace {

class SideWork : public QRunnable {
public:
    explicit SideWork(const std::function<void()>& work) : _work(work) { setAutoDelete(false); }

    void run() override {
        try {
            _work();
        } catch (...) {
            _error = std::current_exception();
        }
        _done.release();
    }
    void waitForIt() { _done.acquire(); }
    std::exception_ptr error() const { return _error; }

private:
    const std::function<void()>& _work;
    QSemaphore _done;
    std::exception_ptr _error;
};

} // namespace

void WorkAlongside::run(const std::function<void()>& side, const std::function<void()>& here,
                        bool together) {
    if (!together) {
        side();
        here();
        return;
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    SideWork work(side);
    pool->start(&work);
    std::exception_ptr error;
    try {
        here();
    } catch (...) {
        // Letting this escape at once would destroy `work` while the pool may still be using it.
        error = std::current_exception();
    }
    // The side work lives on this stack: it is finished, one way or the other, before leaving.
    if (pool->tryTake(&work))
        work.run();
    else
        work.waitForIt();
    // When both pieces throw, the one from `here` wins.
    if (!error)
        error = work.error();
    if (error)
        std::rethrow_exception(error);
}
