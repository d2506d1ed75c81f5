/*
 * Turns a failed response into one Chinese sentence for the user. describeFailure goes through the
 * possible causes in a fixed order and takes the first that fits; the backend's own message comes
 * late and passes through inChinese, which translates, keeps or wraps it.
 */
#include "service/backend/backend_messages.h"

#include <QHash>

namespace backend_messages {

namespace {

// Looks for a character of the CJK Unified Ideographs block; Chinese punctuation alone does not
// count.
bool holdsChinese(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

} // namespace

QString inChinese(const QString &message)
{
    // The texts of PocketBase 0.36 for the requests the account screens send.
    static const QHash<QString, QString> known{
        {QStringLiteral("Failed to authenticate."), QStringLiteral("登录名或密码错误")},
        {QStringLiteral("Failed to create record."), QStringLiteral("提交失败，请检查填写的内容")},
        {QStringLiteral("An error occurred while validating the submitted data."),
         QStringLiteral("提交的内容无效")},
        {QStringLiteral("Failed to request email change."), QStringLiteral("邮箱修改请求失败")},
        {QStringLiteral("The request requires valid record authorization token."),
         QStringLiteral("登录已失效，请重新登录")},
        {QStringLiteral("The requested resource wasn't found."), QStringLiteral("请求的内容不存在")},
        {QStringLiteral("Something went wrong while processing your request."),
         QStringLiteral("服务器处理请求时出错")},
        {QStringLiteral("Too Many Requests."), tooManyAttempts()},
    };
    // The whole text must match, including case and the final full stop; otherwise it is wrapped
    // below.
    const auto found = known.constFind(message);
    if (found != known.constEnd())
        return found.value();
    if (message.isEmpty() || holdsChinese(message))
        return message;
    return QStringLiteral("服务器拒绝了请求（%1）").arg(message);
}

QString tooManyAttempts()
{
    return QStringLiteral("尝试次数过多，请稍后再试");
}

QString describeFailure(const PbResponse &response)
{
    // PbClient::send pairs status 0 with a failure text, so this test must precede the one on
    // failure, which would report an invalid answer instead.
    if (response.status == 0)
        return QStringLiteral("无法连接服务器，请检查网络后重试");
    // Whatever the body says (a proxy in front may send its own page): the limit is met.
    if (response.status == 429)
        return tooManyAttempts();
    if (!response.failure.isEmpty())
        return QStringLiteral("服务器应答无效");
    // Fields are tested before the message, which would not tell the user which input was refused.
    if (response.rejectedField(QStringLiteral("newEmail")))
        return QStringLiteral("新邮箱不可用或已被占用");
    if (response.rejectedField(QStringLiteral("email")))
        return QStringLiteral("邮箱地址无效");
    if (!response.message().isEmpty())
        return inChinese(response.message());
    // A 502 with an empty body ends here, for example.
    return QStringLiteral("服务器错误（状态 %1）").arg(response.status);
}

} // namespace backend_messages
