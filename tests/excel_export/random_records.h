#pragma once

// Random records of the three kinds with what makes a workbook hard: texts with line
// breaks, quotes, emoji, a leading "=", OOXML escapes and XML's own characters; empty
// texts beside absent ones; tags holding commas or empty; moments at both ends of
// 0001–2200, Julian days, seconds, no moment at all; LiuYao pillars beside a date; QiMen
// with and without a drawn moment; BaZi with a place and a longitude of its own, lunar
// entries in leap months, genders other than 0 and 1. Deterministic for a seed.

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"

#include <QRandomGenerator>

namespace randomrecords {

class Generator {
public:
    explicit Generator(quint32 seed) : m_rng(seed) {}

    QString text(int maxPieces = 6)
    {
        static const QStringList pieces = {
            QStringLiteral("今年换工作是否顺利"), QStringLiteral("事业"), QStringLiteral("abc"), QStringLiteral("\n"),
            QStringLiteral("\r\n"), QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("😀"),
            QStringLiteral("=SUM(A1:A2)"), QStringLiteral("_x0041_"), QStringLiteral("<b>&amp;</b>"),
            QStringLiteral("\t"), QStringLiteral(" "), QStringLiteral("，"), QStringLiteral(","),
            QStringLiteral("🀄︎"), QStringLiteral("+1"), QStringLiteral("-"), QStringLiteral("@x"),
            QStringLiteral("12/3/4"), QStringLiteral("9:05"), QStringLiteral("\x01\x1f"), QStringLiteral("é"),
        };
        QString out;
        for (int n = int(m_rng.bounded(1, maxPieces + 1)); n > 0; --n)
            out += pieces[m_rng.bounded(int(pieces.size()))];
        return out;
    }
    // Absent, empty, or some text.
    std::optional<QString> optionalText()
    {
        switch (m_rng.bounded(5)) {
        case 0: return std::nullopt;
        case 1: return QStringLiteral("");
        default: return text();
        }
    }
    std::optional<QStringList> tags()
    {
        switch (m_rng.bounded(6)) {
        case 0: return std::nullopt;
        case 1: return QStringList{};
        case 2: return QStringList{QStringLiteral("a,b"), QStringLiteral("c"), QString()};
        default: {
            static const QStringList names = {QStringLiteral("事业"), QStringLiteral("朋友"), QStringLiteral("😀"),
                                              QStringLiteral("x y"), QStringLiteral("=1"), QStringLiteral("\"q\"")};
            QStringList list;
            for (int n = int(m_rng.bounded(1, 4)); n > 0; --n)
                list.append(names[m_rng.bounded(int(names.size()))]);
            return list;
        }
        }
    }
    // A moment of 0001–2200: the ends, Julian days, or any second in between.
    WallClock moment()
    {
        static const WallClock edges[] = {
            WallClock(1, 1, 1, 0, 0, 0),      WallClock(2200, 12, 31, 23, 59, 59), WallClock(1000, 2, 29, 12, 0, 0),
            WallClock(1582, 10, 4, 23, 59, 59), WallClock(1582, 10, 15, 0, 0, 0),  WallClock(1900, 2, 28, 8, 30),
            WallClock(1900, 3, 1, 0, 0),      WallClock(1901, 1, 1, 0, 0),         WallClock(2023, 3, 22, 10, 0),
            WallClock(2020, 6, 1, 23, 0),
        };
        if (m_rng.bounded(3) == 0)
            return edges[m_rng.bounded(int(std::size(edges)))];
        const int year = int(m_rng.bounded(1, 2201));
        const int month = int(m_rng.bounded(1, 13));
        const int day = int(m_rng.bounded(1, 29));
        const int second = m_rng.bounded(2) ? 0 : int(m_rng.bounded(60));
        return WallClock(year, month, day, int(m_rng.bounded(24)), int(m_rng.bounded(60)), second);
    }
    std::optional<WallClock> optionalMoment() { return m_rng.bounded(5) == 0 ? std::nullopt : std::optional(moment()); }
    // An instant with milliseconds, between year 1 and 2200.
    QDateTime createdAt()
    {
        constexpr qint64 first = -62135596800000LL + 86400000LL; // 0001-01-02 UTC
        constexpr qint64 last = 7289654399000LL;                  // 2200-12-31 UTC
        if (m_rng.bounded(4) == 0)
            return QDateTime::fromMSecsSinceEpoch(m_rng.bounded(2) ? first : last, Qt::UTC);
        return QDateTime::fromMSecsSinceEpoch(first + qint64(m_rng.bounded(double(last - first))), Qt::UTC);
    }
    QString pillars()
    {
        static const QStringList month = {QStringLiteral("寅"), QStringLiteral("丙寅"), QStringLiteral("卯")};
        static const QStringList day = {QStringLiteral("甲子"), QStringLiteral("乙丑"), QStringLiteral("癸亥")};
        if (m_rng.bounded(6) == 0)
            return QStringLiteral("不是干支");
        return month[m_rng.bounded(3)] + u'-' + day[m_rng.bounded(3)];
    }

    Liuyao liuyao()
    {
        static const QStringList guas = {QStringLiteral("乾"), QStringLiteral("姤"), QStringLiteral("天风姤"),
                                         QStringLiteral("乾宫"), QStringLiteral("不是卦名"), QStringLiteral("")};
        LiuyaoFields f;
        switch (m_rng.bounded(4)) {
        case 0: f.date = moment(); break;
        case 1: f.ganZhiDate = pillars(); break;
        case 2: f.date = moment(); f.ganZhiDate = pillars(); break;
        default: break; // neither
        }
        f.question = m_rng.bounded(8) == 0 ? QStringLiteral("") : text();
        f.zhuaGua = guas[m_rng.bounded(int(guas.size()))];
        if (m_rng.bounded(2))
            f.bianGua = guas[m_rng.bounded(int(guas.size()))];
        f.summary = optionalText();
        if (m_rng.bounded(8) != 0)
            for (int i = 0; i < 6; ++i)
                f.yaoList.append(YaoType(m_rng.bounded(4)));
        f.tags = tags();
        f.createdAt = createdAt();
        return Liuyao(std::move(f));
    }

    Bazi bazi()
    {
        BaziFields f;
        f.name = optionalText();
        f.gender = m_rng.bounded(10) == 0 ? 2 : m_rng.bounded(2);
        f.date = optionalMoment();
        if (f.date && m_rng.bounded(3) == 0) {
            // The Gregorian reading of a day in a leap month (2023's leap second month,
            // 2020's leap fourth month).
            f.date = m_rng.bounded(2) ? WallClock(2023, 4, 1, 6, 30) : WallClock(2020, 6, 10, 12, 0, 5);
            f.isLunar = true;
        } else {
            f.isLunar = m_rng.bounded(4) == 0;
        }
        f.isSolar = m_rng.bounded(2);
        switch (m_rng.bounded(4)) {
        case 0: break;
        case 1: f.region = QStringLiteral("广东省 广州市 天河区"); f.longitude = 113.36; break;
        case 2: f.longitude = m_rng.generateDouble() * 360.0 - 180.0; break;
        default: f.region = text(2); break;
        }
        f.summary = optionalText();
        f.tags = tags();
        f.createdAt = createdAt();
        if (m_rng.bounded(5))
            f.siZhu = m_rng.bounded(2) ? QStringLiteral("甲子 丙寅 戊辰 庚申") : text(2);
        f.hourUnknown = m_rng.bounded(3) == 0;
        return Bazi(std::move(f));
    }

    Qimen qimen()
    {
        QimenFields f;
        f.date = optionalMoment();
        if (m_rng.bounded(2))
            f.randomDate = moment();
        f.question = optionalText();
        f.summary = optionalText();
        f.tags = tags();
        f.createdAt = createdAt();
        return Qimen(std::move(f));
    }

private:
    QRandomGenerator m_rng;
};

} // namespace randomrecords
