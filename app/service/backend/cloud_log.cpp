/*
 * Defines the logging category that the keychain and request code write to.
 */
#include "service/backend/cloud_log.h"

Q_LOGGING_CATEGORY(lcCloud, "tessory.cloud")
