#pragma once

#include <QObject>

#include <coroutine>
#include <deque>

// First-come, first-served exclusive access for coroutines on one thread. The store's
// write transactions hold it, including while an action awaits the network, so writes
// run one at a time in the order they were asked for.
class WriteQueue {
public:
    class Awaiter {
    public:
        explicit Awaiter(WriteQueue &queue) : m_queue(queue) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter) { m_queue.m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}

    private:
        WriteQueue &m_queue;
    };

    // Releases on destruction; must outlive nothing but the holder's scope.
    class Lock {
    public:
        explicit Lock(WriteQueue &queue) : m_queue(&queue) {}
        Lock(const Lock &) = delete;
        Lock &operator=(const Lock &) = delete;
        ~Lock() { m_queue->release(); }

    private:
        WriteQueue *m_queue;
    };

    explicit WriteQueue(QObject *context) : m_context(context) {}

    // co_await acquire(); then construct a Lock to release it at scope end.
    Awaiter acquire() { return Awaiter(*this); }
    bool busy() const { return m_held; }
    int waiting() const { return int(m_waiters.size()); }

private:
    void release();

    QObject *m_context;
    bool m_held = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
