#include "bazi_sheet.h"

#include "bazi_chart.h"
#include "calendar/calendar.h"
#include "regoin_search.h"

#include <QHash>

#include <cmath>

namespace excelimport {

namespace {

using Kind = xlsx::Cell::Kind;

// Place names are looked up in the region table, decoded once per sheet rather than
// once per row (a decode costs milliseconds), and each name once.
class PlaceLongitudes {
public:
    double of(const QString &place)
    {
        const auto known = m_cache.constFind(place);
        if (known != m_cache.cend())
            return *known;
        if (!m_loaded) {
            m_table = regoin_search::loadJson();
            m_loaded = true;
        }
        std::optional<regoin_search::Point> point;
        if (m_table)
            point = regoin_search::findCityCoordinates(*m_table, place);
        // Not found: the BaZi input's fallback, so that a true-solar-time chart has one.
        const double longitude = point ? point->longitude : kFallbackLongitude;
        m_cache.insert(place, longitude);
        return longitude;
    }

private:
    bool m_loaded = false;
    std::optional<regoin_search::District> m_table;
    QHash<QString, double> m_cache;
};

std::optional<double> decimalOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void applyPlace(const xlsx::Cell &cell, BaziFields &f, PlaceLongitudes &places)
{
    if (cell.kind == Kind::Number && std::isfinite(cell.number)) {
        f.longitude = cell.number;
        f.isSolar = true;
    } else if (cell.kind == Kind::Text) {
        if (const auto number = decimalOf(cell.text)) {
            f.longitude = *number;
        } else {
            f.region = cell.text;
            f.longitude = places.of(cell.text);
        }
        f.isSolar = true;
    }
}

} // namespace

ParsedSheet<Bazi> parseBaziSheet(const xlsx::Workbook &book, const QDateTime &now)
{
    ParsedSheet<Bazi> sheet;
    PlaceLongitudes places;
    const calendar::Moment undated = WallClock::fromInstant(now).moment();
    walkSheet(book, QStringLiteral("hs2"), 8, [&](const xlsx::Row &row) {
        const auto name = textOf(row.at(1));
        if (!name) {
            sheet.skipped.append({row.number, QStringLiteral("缺少姓名")});
            return;
        }
        BaziFields f;
        f.name = name;
        f.gender = textOf(row.at(2)) == QStringLiteral("女") ? 0 : 1;
        const xlsx::Cell &time = row.at(4);
        if (row.at(3).kind == Kind::Date)
            f.date = withTimeOf(row.at(3).date, time, row.number);
        else if (time.kind == Kind::Text || time.kind == Kind::Time)
            throw SheetError(QStringLiteral("第%1行：有出生时间却没有出生日期").arg(row.number));
        applyPlace(row.at(5), f, places);
        f.summary = textOf(row.at(6));
        if (const auto tags = textOf(row.at(7)))
            f.tags = tagsOf(*tags);
        f.createdAt = now;
        const calendar::Moment moment = f.date ? f.date->moment() : undated;
        // Clock time, no true-solar correction: the list shows these pillars as entered.
        f.siZhu = calendar::fourPillars(moment).joined();
        sheet.rows.append(row.number);
        sheet.records.append(Bazi(std::move(f)));
    });
    return sheet;
}

} // namespace excelimport
