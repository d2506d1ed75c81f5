/*
 * Parses the hexagram array into records, indexes them by code and answers lookups by code or
 * name. getInstance feeds the resource through fromJsonText and keeps the result for later calls.
 * Lookups return pointers into the repository's own vector, so they are valid only as long as the
 * repository lives.
 */
#include "gua_repository.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <mutex>

namespace {

// -1 unless the text is six "0"/"1" characters.
int codeNumber(QStringView code)
{
    if (code.size() != 6)
        return -1;
    int n = 0;
    for (QChar c : code) {
        if (c != u'0' && c != u'1')
            return -1;
        // Shifts in one bit per line, so 111110 becomes 62 and the result fits the 64 slots of the
        // index.
        n = n * 2 + (c == u'1');
    }
    return n;
}

} // namespace

std::unique_ptr<GuaRepository> GuaRepository::fromJsonText(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        if (error)
            *error = QStringLiteral("hexagram data is not a JSON array: %1").arg(parseError.errorString());
        return nullptr;
    }
    auto repo = std::unique_ptr<GuaRepository>(new GuaRepository);
    // Zero is a real position, so -1 marks a code without a record.
    repo->m_indexOfCode.fill(-1);
    const QJsonArray array = doc.array();
    for (const QJsonValue &element : array) {
        std::optional<Gua> gua = element.isObject() ? Gua::fromJson(element.toObject(), error) : std::nullopt;
        if (!gua) {
            // For an object, fromJson has already written a more exact message, which must not be
            // overwritten.
            if (error && !element.isObject())
                *error = QStringLiteral("hexagram data: every element must be an object");
            return nullptr;
        }
        const int n = codeNumber(gua->code);
        // Runs before the push, so the current size is this record's position. A later duplicate
        // code is stored but does not replace the first.
        if (n >= 0 && repo->m_indexOfCode[n] < 0)
            repo->m_indexOfCode[n] = int(repo->m_guas.size());
        repo->m_guas.push_back(std::move(*gua));
    }
    return repo;
}

const GuaRepository *GuaRepository::getInstance(QString *error)
{
    static std::mutex mutex;
    static std::unique_ptr<GuaRepository> instance;
    // Held during loading too, so simultaneous first callers wait instead of loading twice.
    const std::lock_guard lock(mutex);
    if (!instance) {
        QFile file(QString::fromLatin1(kGuaResource));
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(QString::fromLatin1(kGuaResource));
            return nullptr;
        }
        instance = fromJsonText(file.readAll(), error);
    }
    return instance.get();
}

const Gua *GuaRepository::getGuaByCode(QStringView code) const
{
    const int n = codeNumber(code);
    if (n >= 0)
        return m_indexOfCode[n] < 0 ? nullptr : &m_guas[m_indexOfCode[n]];
    for (const Gua &g : m_guas) // a malformed code may still be in damaged data
        if (g.code == code)
            return &g;
    return nullptr;
}

const Gua *GuaRepository::getGuaByName(const QString &name) const
{
    // Lets a palace text serve as a name: 乾宫 is looked up as 乾.
    const QString bare = QString(name).remove(u'宫');
    for (const Gua &g : m_guas)
        if (g.name == bare)
            return &g;
    return nullptr;
}
