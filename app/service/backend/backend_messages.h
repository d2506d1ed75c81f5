#pragma once

#include "service/backend/pb_response.h"

#include <QString>

// The backend answers in English (the client asks for en-US); the screens speak Chinese.
namespace backend_messages {

// A backend "message" in Chinese: the texts PocketBase is known to send are translated, a
// text that already holds Chinese is kept, any other text is wrapped in a Chinese sentence.
QString inChinese(const QString &message);

// What a 429 answer means to the user: the server's request limit for this address is met.
QString tooManyAttempts();

// Why a request failed, for the user: no answer, an unreadable answer, a rejected field
// the screens know, or the backend's message.
QString describeFailure(const PbResponse &response);

} // namespace backend_messages
