#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <chrono>
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>

// Asynchronous steps written as straight-line code: a coroutine returning Async<T> may
// `co_await` any QFuture and resumes on the thread it started on (the UI thread here). An
// exception thrown inside (an XtreamException, say) fails the resulting future.
//
// When the coroutine is a member of a QObject, that object is its context: should the object
// be destroyed while the coroutine waits, the coroutine is never resumed (it cannot touch a
// dead object).
template <typename T> class Async;

// The awaited future was cancelled without an answer.
struct AsyncCanceled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

namespace async_detail {

template <typename T> struct PromiseBase {
    QPromise<T> promise;
    QPointer<QObject> context;
    bool hasContext = false;

    PromiseBase() = default;
    template <typename Self, typename... Args>
    requires std::derived_from<std::remove_cvref_t<Self>, QObject>
    explicit PromiseBase(Self& self, Args&&...) : context(&self), hasContext(true) {}
    template <typename Self, typename... Args>
    requires(!std::derived_from<std::remove_cvref_t<Self>, QObject>) explicit PromiseBase(
        Self&&, Args&&...) {}

    std::suspend_never initial_suspend() noexcept {
        promise.start();
        return {};
    }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        promise.setException(std::current_exception());
        promise.finish();
    }

    template <typename U> struct Awaiter {
        QFuture<U> future;
        QPointer<QObject> context;
        bool hasContext;

        bool await_ready() const { return future.isFinished(); }
        void await_suspend(std::coroutine_handle<> handle) {
            if (hasContext && !context)
                return; // owner gone: stay suspended for good
            auto* watcher = new QFutureWatcher<U>(context.data());
            auto resumed = std::make_shared<bool>(false);
            QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                             [watcher, handle, resumed] {
                                 *resumed = true;
                                 watcher->deleteLater();
                                 handle.resume();
                             });
            // The owner went first: the coroutine can never resume, so its frame is freed here
            // (which cancels its own future) rather than left behind.
            QObject::connect(watcher, &QObject::destroyed, [handle, resumed] {
                if (!*resumed)
                    handle.destroy();
            });
            watcher->setFuture(future);
        }
        U await_resume() {
            // A client destroyed while we waited cancels its answer: that is a failure here.
            if (future.isCanceled() && future.resultCount() == 0) {
                future.waitForFinished(); // an exception stored with the cancel comes out first
                throw AsyncCanceled();
            }
            if constexpr (std::is_void_v<U>)
                future.waitForFinished(); // rethrows a stored exception
            else
                return future.result();
        }
    };

    template <typename U> Awaiter<U> await_transform(QFuture<U> future) {
        return {std::move(future), context, hasContext};
    }
    template <typename U> Awaiter<U> await_transform(Async<U> task) {
        return {task.future(), context, hasContext};
    }
};

} // namespace async_detail

// Calls `handler` with the finished future on the context's thread (the caller's), unless the
// context is destroyed first; then it is never called. QFuture::then(context, …) is not usable
// where the context may go first: Qt 6.4 asserts that the context still lives when the future
// finishes.
template <typename T, typename F>
void whenFinished(QObject* context, QFuture<T> future, F handler) {
    if (future.isFinished()) { // at once, as then(context, …) does on the context's thread
        handler(std::move(future));
        return;
    }
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, handler = std::move(handler)]() mutable {
                         watcher->deleteLater();
                         handler(watcher->future());
                     });
    watcher->setFuture(std::move(future));
}

// Finishes after `wait` on the context's thread; cancelled should the context go first.
inline QFuture<void> delayed(QObject* context, std::chrono::milliseconds wait) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QTimer::singleShot(wait, context, [promise] { promise->finish(); });
    return promise->future();
}

template <typename T> class Async {
public:
    struct promise_type : async_detail::PromiseBase<T> {
        using async_detail::PromiseBase<T>::PromiseBase;
        Async get_return_object() { return Async(this->promise.future()); }
        template <typename V> void return_value(V&& value) {
            this->promise.addResult(std::forward<V>(value));
            this->promise.finish();
        }
    };

    explicit Async(QFuture<T> future) : _future(std::move(future)) {}
    QFuture<T> future() const { return _future; }
    operator QFuture<T>() const { return _future; }

private:
    QFuture<T> _future;
};

template <> class Async<void> {
public:
    struct promise_type : async_detail::PromiseBase<void> {
        using async_detail::PromiseBase<void>::PromiseBase;
        Async get_return_object() { return Async(this->promise.future()); }
        void return_void() { this->promise.finish(); }
    };

    explicit Async(QFuture<void> future) : _future(std::move(future)) {}
    QFuture<void> future() const { return _future; }
    operator QFuture<void>() const { return _future; }

private:
    QFuture<void> _future;
};
