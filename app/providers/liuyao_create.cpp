/*
 * Holds a record while it is being edited and builds a Liuyao from it on request. The setters
 * write to m_state and end with changed(), except that setCast() returns early on a refused date.
 * The moment is either a date or a month and day pair; ganzhiMode decides which one draft() passes
 * on. The chart is built from the same draft(), and amendSheet() then adds which lines were not
 * cast.
 */
#include "providers/liuyao_create.h"

#include "liuyao_sheet.h"
#include "service/chart_export/chart_input.h"
#include "yao_type.h"

LiuyaoCreate::LiuyaoCreate(QObject *parent) : RecordDraft(parent) {}

QVariantList LiuyaoCreate::cast() const
{
    QVariantList list;
    for (bool c : m_state.cast)
        list << c;
    return list;
}

Liuyao LiuyaoCreate::draft() const
{
    // The same plain object a screen would hand to the list, so a record saved from the
    // draft reads exactly as one given by QML.
    QVariantMap m{
        {QStringLiteral("question"), m_state.question.value_or(QString())},
        {QStringLiteral("zhuaGua"), m_state.zhuaGua.value_or(QString())},
        {QStringLiteral("bianGua"), m_state.bianGua},
        {QStringLiteral("tags"), QVariant(m_state.tags.value_or(QStringList()))},
        {QStringLiteral("summary"), recordvalue::toVariant(m_state.summary)},
        {QStringLiteral("date"), m_state.ganzhiMode ? QVariant() : date()},
        {QStringLiteral("ganZhiDate"), m_state.ganzhiMode ? QVariant(m_state.monthText + QLatin1Char('-') + m_state.dayText)
                                                          : QVariant()},
    };
    // A draft loaded by setRecord() keeps the identity, times and lines of its stored record;
    // m_state.lines is read only for a new one.
    if (m_state.stored) {
        const LiuyaoFields &f = m_state.stored->fields();
        m.insert(QStringLiteral("yaoList"), yaoTypeNames(f.yaoList));
        m.insert(QStringLiteral("id"), f.id);
        m.insert(QStringLiteral("createdAt"), f.createdAt);
        m.insert(QStringLiteral("objectId"), recordvalue::toVariant(f.objectId));
        m.insert(QStringLiteral("updatedAt"), recordvalue::toVariant(f.updatedAt));
    } else {
        m.insert(QStringLiteral("yaoList"), m_state.lines);
        m.insert(QStringLiteral("createdAt"), now());
    }
    return Liuyao::fromVariantMap(m);
}

bool LiuyaoCreate::setCast(const QStringList &lines, bool ganzhiMode, const QVariant &date, const QString &month,
                           const QString &day, const QVariant &cast)
{
    std::optional<WallClock> moment;
    if (!ganzhiMode) {
        // Checked before m_state is written, so a refused date leaves the draft as it was and
        // changed() is not called.
        moment = acceptDate(date);
        if (!moment)
            return false;
    }
    m_state.lines = lines;
    // Lines count as cast unless told otherwise: [false, true] marks the first as uncast and
    // leaves the other five cast. Entries past the sixth are ignored.
    m_state.cast = QList<bool>(6, true);
    if (!recordvalue::isAbsent(cast)) {
        const QVariantList given = cast.toList();
        for (int i = 0; i < 6 && i < given.size(); ++i)
            m_state.cast[i] = given[i].toBool();
    }
    m_state.ganzhiMode = ganzhiMode;
    // Only one form of the moment is kept: `moment` is still empty in ganzhi mode, and both texts
    // are emptied in date mode.
    m_state.date = moment;
    m_state.monthText = ganzhiMode ? month : QString();
    m_state.dayText = ganzhiMode ? day : QString();
    changed();
    return true;
}

// Switches to ganzhi mode without touching the lines or their cast flags.
void LiuyaoCreate::setGanzhiDate(const QString &month, const QString &day)
{
    m_state.ganzhiMode = true;
    m_state.date.reset();
    m_state.monthText = month;
    m_state.dayText = day;
    changed();
}

void LiuyaoCreate::setQuestion(const QString &question)
{
    m_state.question = question;
    changed();
}

void LiuyaoCreate::setGua(const QString &zhuaGua, const QVariant &bianGua)
{
    m_state.zhuaGua = zhuaGua;
    m_state.bianGua = recordvalue::isAbsent(bianGua) ? QVariant() : bianGua;
    changed();
}

void LiuyaoCreate::setSummary(const QString &summary)
{
    m_state.summary = summary;
    changed();
}

void LiuyaoCreate::setTags(const QStringList &tags)
{
    m_state.tags = tags;
    changed();
}

void LiuyaoCreate::setRecord(const Liuyao &record)
{
    const LiuyaoFields &f = record.fields();
    // Filled from scratch and moved in at the end, so nothing of the previous draft carries over.
    State s;
    s.lines = yaoTypeNames(f.yaoList);
    s.cast = QList<bool>(6, true);
    // A record with a month and day pair reads in ganzhi mode, "月柱-日柱" split at the
    // first dash.
    const QString ganZhi = f.ganZhiDate.value_or(QString());
    // The pair wins: if a record has a date as well, that date is not copied.
    s.ganzhiMode = !ganZhi.isEmpty();
    if (s.ganzhiMode) {
        std::tie(s.monthText, s.dayText) = splitGanZhiDate(ganZhi);
    } else {
        s.date = f.date;
    }
    s.question = f.question;
    s.zhuaGua = f.zhuaGua;
    s.bianGua = recordvalue::toVariant(f.bianGua);
    s.summary = f.summary;
    s.tags = f.tags;
    s.stored = record;
    m_state = std::move(s);
    changed();
}

void LiuyaoCreate::reset()
{
    // Drops the stored record too, so the next draft() describes a new one.
    m_state = State();
    changed();
}

AnyRecord LiuyaoCreate::chartRecord(const WallClock &) const
{
    return draft();
}

void LiuyaoCreate::amendSheet(chartsheet::Sheet &sheet) const
{
    QStringList uncast;
    // Stops at the shorter list, so an empty cast list names no lines.
    for (qsizetype i = 0; i < m_state.cast.size() && i < yaoLabels().size(); ++i)
        if (!m_state.cast[i])
            uncast << yaoLabels()[i];
    addUncastNote(sheet, uncast);
}
