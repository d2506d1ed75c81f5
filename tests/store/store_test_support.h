/*
 * Gives the store tests short ways to build record values and to run coroutine tasks from plain
 * test slots. The builders fill a fields struct and move it into a record; an optional argument
 * left out stays absent, which is not the same as an empty value. A task's exception comes back
 * from run as a pointer, null on success, so a test writes QVERIFY(!run(...)) to demand that a
 * task succeeds.
 */
#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "store/store_error.h"
#include "store/wait_task.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QFile>

#include <exception>

namespace storetest {

// Awaits the task and puts what it throws into *error, so the returned task ends normally. On
// success *error is left alone; it must outlive the task.
inline QCoro::Task<void> catching(QCoro::Task<void> task, std::exception_ptr *error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}

// Runs a task to its end in a nested event loop; returns its failure, if any.
inline std::exception_ptr run(QCoro::Task<void> task)
{
    try {
        taskwait::waitFor(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    // A failed open cannot pass for a hash: it gives an empty array, a real hash has 64 hex
    // digits.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// An instant given as a China Standard Time reading, "2024-06-01T00:00:00[.zzz]": the
// creation-date filter counts days on that clock, whatever zone the test runs in.
inline QDateTime at(const char *text)
{
    // Midnight on 2024-06-01 thus becomes the instant 2024-05-31T16:00:00 UTC.
    return QDateTime::fromString(QString::fromLatin1(text) + QStringLiteral("+08:00"), Qt::ISODateWithMs);
}

// A wall-clock moment, "2024-06-01 10:00:00".
inline WallClock clock(const char *text)
{
    return WallClock::fromText(QString::fromLatin1(text)).value_or(WallClock());
}

inline Bazi bazi(const QString &name, const QDateTime &createdAt, std::optional<QStringList> tags = {},
                 std::optional<WallClock> date = {}, std::optional<QString> siZhu = {})
{
    BaziFields f;
    f.name = name;
    f.createdAt = createdAt;
    f.tags = std::move(tags);
    f.date = std::move(date);
    f.siZhu = std::move(siZhu);
    return Bazi(std::move(f));
}

inline Qimen qimen(const QString &question, const QDateTime &createdAt, std::optional<QStringList> tags = {},
                   std::optional<WallClock> date = {})
{
    QimenFields f;
    f.question = question;
    f.createdAt = createdAt;
    f.tags = std::move(tags);
    f.date = std::move(date);
    return Qimen(std::move(f));
}

inline Liuyao liuyao(const QString &question, const QDateTime &createdAt, std::optional<WallClock> date = {},
                     std::optional<QString> ganZhiDate = {})
{
    LiuyaoFields f;
    f.question = question;
    // The same in every record built here, so a search for 乾为 finds them all.
    f.zhuaGua = QStringLiteral("乾为天");
    f.createdAt = createdAt;
    f.date = std::move(date);
    f.ganZhiDate = std::move(ganZhiDate);
    f.yaoList = {YaoType::shaoyang, YaoType::laoyang, YaoType::shaoyin,
                 YaoType::laoyin,   YaoType::shaoyang, YaoType::shaoyin};
    return Liuyao(std::move(f));
}

} // namespace storetest
