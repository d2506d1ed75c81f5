#pragma once

#include "chart_sheet.h"
#include "service/chart_export/chart_input.h"
#include "model/record_common.h"
#include "model/record_kind.h"
#include "model/wall_clock.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration>

#include <optional>

// What every kind's draft holder shares: the record being entered or edited, held
// application-wide so a chart screen and its list agree on it. Every change is announced by
// `draftChanged`; a moment the draft refuses (invalid or out of range) keeps the old one and
// is said by `dateRefused` with the message for the user. The kinds' holders add what is
// their own (the chart they compute, the lines of a cast).
class RecordDraft : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the kinds' drafts")

    Q_PROPERTY(QVariant summary READ summary NOTIFY draftChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY draftChanged)

public:
    explicit RecordDraft(QObject *parent = nullptr) : QObject(parent) {}

    virtual QVariant summary() const = 0;
    virtual QStringList tags() const = 0;

    Q_INVOKABLE virtual void setSummary(const QString &summary) = 0;
    Q_INVOKABLE virtual void setTags(const QStringList &tags) = 0;
    // Discards the draft; the next read makes a fresh one, created at that moment.
    Q_INVOKABLE virtual void reset() = 0;

    // Tests fix the clock (an instant); nullopt means the real one.
    void setClockForTesting(std::optional<QDateTime> now);

    // The chart of the draft as it stands, saved or not, as text (chartsheet::toText): the
    // current luck period is that of today in China. `title`, when given, replaces the
    // draft's name or question.
    Q_INVOKABLE QString chartText(const QVariant &title = QVariant()) const;
    // How the screen reads the chart beyond the record (BaZi: the setting, the late-zi view and
    // the look at one hour); the exports of the draft on screen read it the same way.
    virtual ChartOptions chartOptions() const { return {}; }

signals:
    void draftChanged();
    void dateRefused(const QString &message);

protected:
    QDateTime now() const;
    // The moment of a `wallClock` (or its text); nullopt, with `dateRefused` said, for an
    // invalid or out-of-range one.
    std::optional<WallClock> acceptDate(const QVariant &date);
    // Drops what was worked out from the old draft and announces the new one.
    void changed();
    // What a kind derives from its draft (a chart) and keeps until the draft changes.
    virtual void forgetDerived() {}
    // The draft as a record whose chart is the one on screen: an undated one takes `now`.
    virtual AnyRecord chartRecord(const WallClock &now) const = 0;
    // What the screen shows beyond the record (LiuYao: the lines not cast).
    virtual void amendSheet(chartsheet::Sheet &) const {}

private:
    std::optional<QDateTime> m_fixedNow;
};

// A draft that is a record value of an immutable kind (`Record::copyWith(Patch)`): every
// setter makes a new value. `fresh()` says what a new draft holds.
template<typename Record, typename Patch>
class RecordValueDraft : public RecordDraft {
public:
    using RecordDraft::RecordDraft;

    // The draft; the first read after start-up or a reset makes a fresh one.
    const Record &draft() const
    {
        if (!m_draft)
            m_draft = fresh();
        return *m_draft;
    }

    QVariant summary() const override { return recordvalue::toVariant(draft().summary()); }
    QStringList tags() const override { return draft().tags().value_or(QStringList()); }
    void setSummary(const QString &summary) override { replace({.summary = summary}); }
    void setTags(const QStringList &tags) override { replace({.tags = tags}); }

    void reset() override
    {
        m_draft.reset();
        changed();
    }

protected:
    virtual Record fresh() const = 0;

    void replace(const Patch &patch)
    {
        m_draft = draft().copyWith(patch);
        changed();
    }

    // Replaces the draft by a stored record (opening it from the list).
    void replaceAll(const Record &record)
    {
        m_draft = record;
        changed();
    }

private:
    mutable std::optional<Record> m_draft;
};
