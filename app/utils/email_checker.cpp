#include "email_checker.h"

#include <QRegularExpression>

namespace email_checker {

bool isValidEmail(const QString &text)
{
    // Explicit ASCII ranges: \w and \d would also take other scripts' letters and digits.
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.!#$%&'*+,\\-./=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    return pattern.match(text).hasMatch();
}

} // namespace email_checker
