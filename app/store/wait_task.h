#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a coroutine to its end from code that is not a coroutine itself (a command-line
// tool's main, a benchmark, a test), in a nested event loop, and gives its result or
// rethrows its exception.
//
// QCoro::waitFor (0.8, the version Debian 12 ships) quits its loop only after the task
// returned normally: a task that throws leaves the loop running with nothing left to
// quit it, and the caller sleeps for ever. Every synchronous wait goes through here.
namespace taskwait {

namespace detail {

template<typename T>
struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
};

template<typename T>
QCoro::Task<void> runTo(QCoro::Task<T> task, Outcome<T> &outcome, QEventLoop &loop)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.done = true;
    loop.quit();
}

} // namespace detail

template<typename T>
T waitFor(QCoro::Task<T> task)
{
    QEventLoop loop;
    detail::Outcome<T> outcome;
    // Kept until the loop ends: the runner's frame refers to `outcome` and `loop`.
    QCoro::Task<void> runner = detail::runTo(std::move(task), outcome, loop);
    if (!outcome.done) // a task that never suspended is over already; quit() came too early
        loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

} // namespace taskwait
