#pragma once

#include <QString>

#include <exception>

// A store failure with a message a user can read (Chinese). Thrown through the store's
// operations and coroutines; the list holders turn it into their failure state.
class StoreError : public std::exception {
public:
    explicit StoreError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The readable text of any exception caught by a holder.
QString describeError(std::exception_ptr error);
