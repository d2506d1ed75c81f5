#pragma once

#include <QLoggingCategory>

// The developer log of accounts, cloud writes and sync. Lines never carry the token.
Q_DECLARE_LOGGING_CATEGORY(lcCloud)
