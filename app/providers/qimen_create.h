#pragma once

#include "model/qimen.h"
#include "providers/record_draft.h"

#include <QObject>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <optional>

// The QiMen record being cast or edited, application-wide. Every setter makes a new record
// value; `chart` is recomputed after every change, for the current time when the record has
// no date yet. The moments are `wallClock` readings in China Standard Time.
class QimenCreate : public RecordValueDraft<Qimen, QimenPatch> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")

    Q_PROPERTY(Qimen draft READ draft NOTIFY draftChanged)
    Q_PROPERTY(QVariant date READ date NOTIFY draftChanged)
    Q_PROPERTY(QVariant randomDate READ randomDate NOTIFY draftChanged)
    Q_PROPERTY(QVariant question READ question NOTIFY draftChanged)
    Q_PROPERTY(QVariantMap chart READ chart NOTIFY draftChanged)

public:
    explicit QimenCreate(QObject *parent = nullptr);

    QVariant date() const { return recordvalue::toVariant(draft().date()); }
    QVariant randomDate() const { return recordvalue::toVariant(draft().randomDate()); }
    QVariant question() const { return recordvalue::toVariant(draft().question()); }

    // The chart for QML: {valid, term, dunJu, earth, heaven, stars, doors, spirits, marks
    // (lists indexed by palace 0..9, "" where a palace has no entry; earth carries the
    // centre's stem in palace 2), dutyStar, dutyDoor, dayVoid, hourVoid, horse, pillars
    // (text), dayGanZhi, hourGanZhi, dayStem, hourStem (the framed stems)}.
    QVariantMap chart() const;

    // The moment is a `wallClock` (or its text). An invalid or out-of-range one is refused:
    // the record keeps its moment, `dateRefused` carries the message, and false comes back.
    Q_INVOKABLE bool setDate(const QVariant &date);
    Q_INVOKABLE bool setRandomDate(const QVariant &randomDate);
    Q_INVOKABLE void setQuestion(const QString &question);
    // Replaces the whole state by a stored record (opening it from the list).
    Q_INVOKABLE void setRecord(const Qimen &record) { replaceAll(record); }
    // "开始起卦": the current time when the record has no date yet.
    Q_INVOKABLE void start();

    // The reading lines of one palace (heaven over earth, one to four lines).
    Q_INVOKABLE QString meaningLines(const QString &heaven, const QString &earth) const;

protected:
    // A new record, created now.
    Qimen fresh() const override;
    void forgetDerived() override { m_chart.reset(); }
    AnyRecord chartRecord(const WallClock &now) const override;

private:
    mutable std::optional<QVariantMap> m_chart;
};
