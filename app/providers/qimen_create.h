#pragma once

#include "model/qimen.h"

#include <QObject>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <optional>

// The QiMen record being cast or edited, application-wide. Every setter makes a new record
// value; `chart` is recomputed after every change, for the current time when the record has
// no date yet. The moments are `wallClock` readings in China Standard Time.
class QimenCreate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")

    Q_PROPERTY(Qimen record READ record NOTIFY recordChanged)
    Q_PROPERTY(QVariant date READ date NOTIFY recordChanged)
    Q_PROPERTY(QVariant randomDate READ randomDate NOTIFY recordChanged)
    Q_PROPERTY(QVariant question READ question NOTIFY recordChanged)
    Q_PROPERTY(QVariant summary READ summary NOTIFY recordChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY recordChanged)
    Q_PROPERTY(QVariantMap chart READ chart NOTIFY recordChanged)

public:
    explicit QimenCreate(QObject *parent = nullptr);

    // The record; the first read after start-up or a reset makes a fresh one.
    const Qimen &record() const;

    QVariant date() const { return recordvalue::toVariant(record().date()); }
    QVariant randomDate() const { return recordvalue::toVariant(record().randomDate()); }
    QVariant question() const { return recordvalue::toVariant(record().question()); }
    QVariant summary() const { return recordvalue::toVariant(record().summary()); }
    QStringList tags() const { return record().tags().value_or(QStringList()); }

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
    Q_INVOKABLE void setSummary(const QString &summary);
    Q_INVOKABLE void setTags(const QStringList &tags);
    // Replaces the whole state by a stored record (opening it from the list).
    Q_INVOKABLE void setRecord(const Qimen &record);
    // Back to the initial state: a new record created now.
    Q_INVOKABLE void reset();
    // "开始起卦": the current time when the record has no date yet.
    Q_INVOKABLE void start();

    // The reading lines of one palace (heaven over earth, one to four lines).
    Q_INVOKABLE QString meaningLines(const QString &heaven, const QString &earth) const;

    // Tests fix the clock (an instant); nullopt means the real one.
    void setClockForTesting(std::optional<QDateTime> now);

signals:
    void recordChanged();
    void dateRefused(const QString &message);

private:
    QDateTime now() const;
    void replace(const QimenPatch &patch);
    std::optional<WallClock> acceptDate(const QVariant &date);

    mutable std::optional<Qimen> m_record;
    mutable std::optional<QVariantMap> m_chart;
    std::optional<QDateTime> m_fixedNow;
};
