#include "store/write_queue.h"

#include <QMetaObject>

bool WriteQueue::Awaiter::await_ready() noexcept
{
    // Someone already waiting keeps their place even if the holder just left.
    if (m_queue.m_held || !m_queue.m_waiters.empty())
        return false;
    m_queue.m_held = true;
    return true;
}

void WriteQueue::release()
{
    if (m_waiters.empty()) {
        m_held = false;
        return;
    }
    // The lock passes straight to the next waiter (m_held stays true), so nobody can
    // slip in between. It resumes from the event loop rather than inside this call: the
    // releasing coroutine is still unwinding its own frame here.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QMetaObject::invokeMethod(m_context, [next] { next.resume(); }, Qt::QueuedConnection);
}
