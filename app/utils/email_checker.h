#pragma once

#include <QString>

namespace email_checker {

// The account screens' e-mail check: the text must begin with a local part of ASCII
// letters, digits and .!#$%&'*=?^_{|}~`+,-/, then "@", ASCII letters or digits, ".", and
// ASCII letters. Whatever follows is not looked at, and nothing else is checked; the
// backend has the last word on what it accepts.
bool isValidEmail(const QString &text);

} // namespace email_checker
