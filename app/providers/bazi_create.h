#pragma once

#include "model/bazi.h"
#include "providers/record_draft.h"

#include <QObject>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <optional>

// The BaZi draft: the record being entered or edited, application-wide. Every setter makes
// a new draft value; the chart screen reads `chart`, recomputed after every change.
class BaziCreate : public RecordValueDraft<Bazi, BaziPatch> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")

    Q_PROPERTY(Bazi draft READ draft NOTIFY draftChanged)
    Q_PROPERTY(QVariant name READ name NOTIFY draftChanged)
    Q_PROPERTY(Gender gender READ gender NOTIFY draftChanged)
    Q_PROPERTY(QVariant date READ date NOTIFY draftChanged)
    Q_PROPERTY(bool isLunar READ isLunar NOTIFY draftChanged)
    Q_PROPERTY(bool isSolar READ isSolar NOTIFY draftChanged)
    Q_PROPERTY(QVariant region READ region NOTIFY draftChanged)
    Q_PROPERTY(QVariant longitude READ longitude NOTIFY draftChanged)
    Q_PROPERTY(QVariant siZhu READ siZhu NOTIFY draftChanged)
    Q_PROPERTY(QVariantMap chart READ chart NOTIFY draftChanged)
    // The birth moment reads as a clock time of China's 1986–1991 summer time and has not
    // been corrected: the screens show a note with the "按标准时间" correction.
    Q_PROPERTY(bool inSummerTime READ inSummerTime NOTIFY draftChanged)
    // 时辰不详: the record's flag, and the hour (0 子 … 11 亥, -1 none) the chart is looked at
    // with; the look is the screen's, never the record's.
    Q_PROPERTY(bool hourUnknown READ hourUnknown NOTIFY draftChanged)
    Q_PROPERTY(int lookHour READ lookHour WRITE setLookHour NOTIFY draftChanged)
    // The chart shows the 夜子时 reading (the civil date's day pillar from 23:00): a view
    // opened from its note, never stored, gone once the draft changes.
    Q_PROPERTY(bool lateZiView READ lateZiView NOTIFY draftChanged)

public:
    explicit BaziCreate(QObject *parent = nullptr);

    QVariant name() const { return recordvalue::toVariant(draft().name()); }
    Gender gender() const { return genderOf(draft().gender()); }
    QVariant date() const { return recordvalue::toVariant(draft().date()); }
    bool isLunar() const { return draft().isLunar(); }
    bool isSolar() const { return draft().isSolar(); }
    QVariant region() const { return recordvalue::toVariant(draft().region()); }
    QVariant longitude() const { return recordvalue::toVariant(draft().longitude()); }
    QVariant siZhu() const { return recordvalue::toVariant(draft().siZhu()); }

    // The chart of the draft (see baziChartToJson), cast for `now` when it has no date.
    QVariantMap chart() const;

    // The twelve month pillars of annual year `year` (annual_months.h) for the luck card: each
    // {pair, term, moment, date, god (for the chart's day stem), current (holds `now`)};
    // empty outside the calendar's range.
    Q_INVOKABLE QVariantList annualMonths(int year) const;

    Q_INVOKABLE void setName(const QString &name);
    Q_INVOKABLE void setGender(Gender gender);
    // The date is a `wallClock` (or its text). An invalid or out-of-range one is refused:
    // the draft keeps its date, `dateRefused` carries the message, and false comes back.
    Q_INVOKABLE bool setDate(const QVariant &date);
    Q_INVOKABLE bool setDateAndLunar(const QVariant &date, bool isLunar);
    // "按标准时间": the summer-time clock reading moved back one hour, once per entered date.
    Q_INVOKABLE void useStandardTime();
    bool inSummerTime() const;
    Q_INVOKABLE void setIsSolar(bool isSolar);
    Q_INVOKABLE void setLongitude(double longitude);
    Q_INVOKABLE void setRegion(const QString &region, double longitude);
    Q_INVOKABLE void setSiZhu(const QString &siZhu);
    // On: the date keeps its day at 00:00 (the clock time is not known; an empty workbook
    // time cell reads the same) and any look ends. Off again: the clock time entered before
    // comes back while the date is still that day.
    Q_INVOKABLE void setHourUnknown(bool hourUnknown);
    bool hourUnknown() const { return draft().hourUnknown(); }
    int lookHour() const { return m_lookHour; }
    // A look at hour 0..11 of an hour-unknown draft; anything else ends the look.
    void setLookHour(int hour);
    // The siZhu the draft's date is stored with: four pairs, or three and "时辰不详".
    Q_INVOKABLE QString siZhuOfDate() const;
    // Moves the draft to the other side of the chart's boundary `index` (chart.boundaries):
    // the date becomes the twin moment, and where the true-solar-time correction itself
    // crossed the boundary, the correction goes off. Only the draft changes; false for an
    // index the chart does not have. The late-zi entry changes nothing of the draft: it
    // opens the 夜子时 view of the same moment, or closes it when it shows.
    Q_INVOKABLE bool openBoundaryTwin(int index);
    bool lateZiView() const;
    // Ends the view, as the chart screen does when it goes.
    Q_INVOKABLE void closeLateZiView();
    // The setting "真太阳时含均时差", handed in by the application (AppContainer).
    void setEquationOfTime(bool on);
    bool equationOfTime() const { return m_equationOfTime; }
    // Replaces the draft by a stored record (opening it from the list).
    ChartOptions chartOptions() const override;
    Q_INVOKABLE void setRecord(const Bazi &record);
    void reset() override;

    // "开始排盘": fills in the current moment when the draft has none and stores the four
    // pillars of the entered (clock) time as siZhu.
    Q_INVOKABLE void start();

protected:
    // A new draft: a man, created now.
    Bazi fresh() const override;
    void forgetDerived() override;
    AnyRecord chartRecord(const WallClock &now) const override;

private:
    void setLateZiView(bool on);
    bool m_equationOfTime = false;
    std::optional<Bazi> m_lateZiFor; // the draft the late-zi view was opened on
    mutable std::optional<QVariantMap> m_chart;
    bool m_standardTimeApplied = false;
    // 时辰不详
    int m_lookHour = -1;
    std::optional<WallClock> m_clockBeforeUnknown;
    std::optional<WallClock> dayOnly(const std::optional<WallClock> &date) const;
};
