#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration>

// 四柱反查 for the screens: the spans of 0001–2200 whose chart has four chosen pillars,
// nearest to today first. An impossible combination is answered at once, on the caller's
// thread; a search runs on a worker thread (with nothing of the calendar cached, the lunar
// dates of a score of years cost tens of milliseconds) and only the latest one is kept.
//
// Pillars cross as a list of eight indexes: the stem (0–9) and branch (0–11) of the year,
// month, day and hour pillars; -1 and -1 for an open hour.
class BaziFind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A search has been asked for and its answer is not in yet.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // "" or why there is no search: "该组合不存在：…".
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // [{from, to (wallClock values, both inclusive), text ("1984-02-05 03:00 至 04:59"),
    //   lunar ("一九八四年正月初四")}], nearest to today first.
    Q_PROPERTY(QVariantList spans READ spans NOTIFY changed)

public:
    explicit BaziFind(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QVariantList spans() const { return m_spans; }

    // "" when the pillars can occur, else the refusal ("该组合不存在：甲年没有丁寅月…").
    Q_INVOKABLE QString impossibility(const QVariantList &picks) const;
    // Starts the search; an impossible combination sets `error` and clears `spans` at once.
    Q_INVOKABLE void search(const QVariantList &picks);

signals:
    void changed();

private:
    void finish(int generation, const QString &error, const QVariantList &spans);

    bool m_busy = false;
    QString m_error;
    QVariantList m_spans;
    int m_generation = 0;
};
