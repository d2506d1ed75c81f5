#include "bazi_sheet.h"

#include "bazi_chart.h"
#include "bazi_hour_unknown.h"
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
    namespace L = sheetlayout;
    ParsedSheet<Bazi> sheet;
    PlaceLongitudes places;
    AddedColumns added;
    const calendar::Moment undated = WallClock::fromInstant(now).moment();
    walkSheet(
        book, QStringLiteral("hs2"), 8,
        [&](const xlsx::Row &row) {
            const auto createdAt = added.createdAt(row);
            // A whole record of an export: what it lacks, it lacked when written.
            const bool whole = createdAt.has_value();
            const auto name = textOf(row.at(1));
            if (!name && !whole) {
                sheet.skipped.append({row.number, QStringLiteral("缺少姓名")});
                return;
            }
            BaziFields f;
            f.name = name;
            f.gender = textOf(row.at(2)) == QStringLiteral("女") ? 0 : 1;
            if (const auto code = added.text(row, L::kGenderCode)) {
                bool ok = false;
                f.gender = code->trimmed().toLongLong(&ok);
                if (!ok)
                    throw SheetError(QStringLiteral("第%1行：性别代码“%2”应为整数").arg(row.number).arg(*code));
            }
            const xlsx::Cell &time = row.at(4);
            if (const auto exact = added.moment(row, L::kExactMoment))
                f.date = exact;
            else if (row.at(3).kind == Kind::Date)
                f.date = withTimeOf(row.at(3).date, time, row.number);
            else if (time.kind == Kind::Text || time.kind == Kind::Time)
                throw SheetError(QStringLiteral("第%1行：有出生时间却没有出生日期").arg(row.number));
            f.isLunar = added.yesNo(row, L::kLunar).value_or(false);
            f.hourUnknown = added.yesNo(row, L::kHourUnknown.header).value_or(false);
            if (const auto solar = added.yesNo(row, L::kSolar); solar || (whole && added.has(L::kSolar))) {
                // The added columns hold the place and the longitude apart, so a place with
                // a longitude of its own, or either without true solar time, stays as it was.
                f.isSolar = solar.value_or(false);
                f.region = added.text(row, L::kRegion);
                if (const auto longitude = added.text(row, L::kLongitude)) {
                    f.longitude = decimalOf(*longitude);
                    if (!f.longitude)
                        throw SheetError(QStringLiteral("第%1行：经度“%2”应为数字").arg(row.number).arg(*longitude));
                }
            } else {
                applyPlace(row.at(5), f, places);
            }
            f.summary = textOf(row.at(6));
            if (const auto exact = added.exactTags(row))
                f.tags = exact;
            else if (const auto tags = textOf(row.at(7)))
                f.tags = tagsOf(*tags);
            f.createdAt = createdAt.value_or(now);
            if (const auto siZhu = added.text(row, L::kSiZhu)) {
                f.siZhu = siZhu;
            } else if (!whole || !added.has(L::kSiZhu)) {
                const calendar::Moment moment = f.date ? f.date->moment() : undated;
                // Clock time, no true-solar correction: the list shows these pillars as entered.
                f.siZhu = f.hourUnknown ? siZhuWithoutHour(moment.date()) : calendar::fourPillars(moment).joined();
            }
            added.applyEmptyTexts(row, f);
            sheet.rows.append(row.number);
            sheet.records.append(Bazi(std::move(f)));
        },
        &added);
    return sheet;
}

} // namespace excelimport
