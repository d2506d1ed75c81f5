#include "providers/bazi_find.h"

#include "bazi_moment_search.h"
#include "model/wall_clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

namespace {

bazifind::MomentQuery queryOf(const QVariantList &picks)
{
    bazifind::MomentQuery q;
    // A list of another length leaves pillars unset, which argumentProblem() names.
    if (picks.size() != 8)
        return q;
    for (int i = 0; i < 4; ++i)
        q.pillars[i] = {picks[2 * i].toInt(), picks[2 * i + 1].toInt()};
    return q;
}

struct Found {
    QString error;
    struct Row {
        calendar::Moment from, to;
        QString text, lunar;
    };
    std::vector<Row> rows;
};

Found run(const bazifind::MomentQuery &query, const calendar::Moment &today)
{
    bazifind::MomentSearch r = bazifind::findMoments(query);
    Found out{r.error, {}};
    bazifind::orderNearest(r.spans, today);
    out.rows.reserve(r.spans.size());
    for (const bazifind::MomentSpan &s : r.spans)
        out.rows.push_back({s.from, s.to, bazifind::spanText(s), bazifind::spanLunarText(s)});
    return out;
}

} // namespace

BaziFind::BaziFind(QObject *parent) : QObject(parent) {}

QString BaziFind::impossibility(const QVariantList &picks) const
{
    const bazifind::MomentQuery q = queryOf(picks);
    const QString problem = bazifind::argumentProblem(q);
    return problem.isEmpty() ? bazifind::impossibility(q) : problem;
}

void BaziFind::search(const QVariantList &picks)
{
    const int generation = ++m_generation;
    const bazifind::MomentQuery query = queryOf(picks);
    const QString refused = impossibility(picks);
    if (!refused.isEmpty()) {
        finish(generation, refused, {});
        return;
    }
    if (!m_busy) {
        m_busy = true;
        emit changed();
    }
    const calendar::Moment today = WallClock::now().moment();
    const QPointer<BaziFind> self(this);
    QThreadPool::globalInstance()->start([self, generation, query, today] {
        auto found = std::make_shared<Found>(run(query, today));
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, found] {
                if (!self)
                    return;
                QVariantList spans;
                spans.reserve(qsizetype(found->rows.size()));
                for (const Found::Row &row : found->rows)
                    spans << QVariantMap{{QStringLiteral("from"), QVariant::fromValue(WallClock(row.from))},
                                         {QStringLiteral("to"), QVariant::fromValue(WallClock(row.to))},
                                         {QStringLiteral("text"), row.text},
                                         {QStringLiteral("lunar"), row.lunar}};
                self->finish(generation, found->error, spans);
            },
            Qt::QueuedConnection);
    });
}

void BaziFind::finish(int generation, const QString &error, const QVariantList &spans)
{
    // An answer to a search the user has since changed is dropped.
    if (generation != m_generation)
        return;
    m_busy = false;
    m_error = error;
    m_spans = spans;
    emit changed();
}
