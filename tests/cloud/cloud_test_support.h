#pragma once

#include "pb_test_server.h"

#include "service/account/auth.h"
#include "service/account/auth_keeper.h"
#include "service/backend/pb_client.h"
#include "store/wait_task.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

namespace cloudtest {

// A task's failure reaches the test as an exception instead of leaving it asleep.
template<typename T>
T await(QCoro::Task<T> task)
{
    return taskwait::waitFor(std::move(task));
}

inline void await(QCoro::Task<void> task)
{
    taskwait::waitFor(std::move(task));
}

// Every line any category logs while it lives (and still prints them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    static QStringList lines();
    // Every line since the first capture began, whatever was cleared since.
    static QStringList allLines();
    static void clear();
};

// One app's view of the backend: the keeper, the client and the sign-in holder, as a
// start of the app would make them.
struct Device {
    std::unique_ptr<AuthKeeper> keeper;
    std::unique_ptr<PbClient> client;
    std::unique_ptr<Auth> auth;

    Device(const QUrl &url, const QString &service, const QString &preferencesFile = {})
        : keeper(std::make_unique<AuthKeeper>(service, preferencesFile)),
          client(std::make_unique<PbClient>(url, keeper.get())),
          auth(std::make_unique<Auth>(client.get()))
    {
        await(client->restore());
    }
    ~Device()
    {
        // Pending keychain writes belong to this device's lifetime.
        await(keeper->flushed());
    }
};

inline QString signUpAndLogin(Device &device, const QString &name)
{
    const QString email = name.toLower() + QStringLiteral("@example.com");
    const AuthResult made = await(device.auth->signUp(email, QStringLiteral("password123"), name));
    if (!made.success)
        return QStringLiteral("signUp: ") + made.message;
    const AuthResult in = await(device.auth->login(name, QStringLiteral("password123")));
    if (!in.success)
        return QStringLiteral("login: ") + in.message;
    return {};
}

} // namespace cloudtest
