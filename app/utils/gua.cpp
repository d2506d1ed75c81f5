/*
 * Reads hexagram records from JSON and converts between line lists and hexagram codes. guaCode
 * turns lines into the code a record is found by, and calculateBianGua gives the lines after
 * movement, whose code finds the second hexagram. getYaoList goes the other way, from two
 * hexagrams back to lines. Index order is kept throughout, so position i means the same line in a
 * list and in a code.
 */
#include "gua.h"

#include <QJsonValue>

namespace {

bool readString(const QJsonObject &object, const char *key, QString &out, QString *error)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isString()) {
        if (error)
            *error = QStringLiteral("hexagram record: \"%1\" must be a string").arg(QLatin1String(key));
        return false;
    }
    out = v.toString();
    return true;
}

bool readInt(const QJsonObject &object, const char *key, int &out, QString *error)
{
    const QJsonValue v = object.value(QLatin1String(key));
    const double d = v.toDouble(0.5);
    // Comparing with the truncated value accepts 3.0 and rejects 3.5.
    if (!v.isDouble() || d != double(int(d))) {
        if (error)
            *error = QStringLiteral("hexagram record: \"%1\" must be an integer").arg(QLatin1String(key));
        return false;
    }
    out = int(d);
    return true;
}

} // namespace

std::optional<Gua> Gua::fromJson(const QJsonObject &object, QString *error)
{
    Gua g;
    const QJsonValue note = object.value(QLatin1String("a"));
    // An absent or null note leaves the annotation empty, but one of another type fails the whole
    // record.
    if (!note.isUndefined() && !note.isNull() && !readString(object, "a", g.annotation, error))
        return std::nullopt;
    // The chain stops at the first bad key, so that is the one the error names.
    if (readString(object, "n", g.name, error) && readString(object, "c", g.code, error)
        && readString(object, "p", g.palace, error) && readString(object, "f", g.fullName, error)
        && readString(object, "o", g.trigrams, error) && readString(object, "e", g.element, error)
        && readInt(object, "s", g.shi, error) && readInt(object, "y", g.ying, error))
        return g;
    return std::nullopt;
}

QString Gua::title() const
{
    QString t = palace + u':' + fullName;
    if (!annotation.isEmpty())
        t += u'(' + annotation + u')';
    return t;
}

QString guaCode(const QList<YaoType> &lines)
{
    QString code(lines.size(), u'0');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isYang(lines[i]))
            code[i] = u'1';
    return code;
}

std::optional<QList<YaoType>> calculateBianGua(const QList<YaoType> &lines)
{
    bool anyMoving = false;
    QList<YaoType> changed;
    changed.reserve(lines.size());
    for (YaoType t : lines) {
        anyMoving = anyMoving || isMoving(t);
        changed.append(changedYao(t));
    }
    if (!anyMoving)
        return std::nullopt;
    return changed;
}

QList<YaoType> getYaoList(const Gua &main, const Gua *changed)
{
    QList<YaoType> lines;
    lines.reserve(main.code.size());
    for (qsizetype i = 0; i < main.code.size(); ++i) {
        const bool yang = main.code[i] == u'1';
        // A line moves where the two codes differ. With main 111111 and changed 111110, the last
        // line becomes laoyang and the other five shaoyang; without a changed hexagram none moves.
        const bool moves = changed && (i >= changed->code.size() || changed->code[i] != main.code[i]);
        lines.append(yang ? (moves ? YaoType::laoyang : YaoType::shaoyang)
                          : (moves ? YaoType::laoyin : YaoType::shaoyin));
    }
    return lines;
}
