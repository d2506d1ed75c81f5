#pragma once

// The columns of the three import sheets, named once for the template generator (which
// links no Qt), the export and the import's header lookup, so that the three can never
// disagree. Plain C++ on purpose.

namespace sheetlayout {

struct Column {
    const char *header;
    double width;
};

// The template's columns, read by position. Column A only numbers the rows; the import
// never reads it.
inline constexpr Column kLiuyao[] = {{"序号", 6},  {"日期（年/月/日）或干支", 24}, {"时间（时:分）", 14},
                                     {"主卦", 12}, {"变卦", 12},                   {"问题", 28},
                                     {"备注", 28}, {"标签（逗号分隔）", 20}};
inline constexpr Column kBazi[] = {{"序号", 6},           {"姓名", 12},
                                   {"性别（男/女）", 14}, {"出生日期（年/月/日）", 22},
                                   {"出生时间（时:分）", 18}, {"经度或出生地", 16},
                                   {"备注", 28},          {"标签（逗号分隔）", 20}};
inline constexpr Column kQimen[] = {{"序号", 6},  {"日期（年/月/日）", 18}, {"时间（时:分）", 14},
                                    {"问题", 28}, {"备注", 28},             {"标签（逗号分隔）", 20}};

// The columns an export adds after the template's: what a record holds that the
// template's columns cannot carry. The import finds them by their header text, in any
// order; a sheet without them imports by the template's columns alone.
//
// The creation time also marks a row as a whole record written by the export: in such a
// row an empty cell of an added column means the field is absent (rather than "take it
// from the template's columns"), and a required template text left empty is kept empty.
inline constexpr const char *kCreatedAt = "创建时间（北京时间）";
// The moment to the second ("YYYY-MM-DD HH:MM:SS", Julian before 1582-10-15); filled
// only where the date and time columns cannot hold it (seconds, or before 1901).
inline constexpr const char *kExactMoment = "精确时刻（年-月-日 时:分:秒）";
// The tags as a JSON list; filled only where the joined text would not split back into
// the same tags (a tag holding a comma, an empty tag, an empty list).
inline constexpr const char *kExactTags = "标签原文（JSON）";
// The names of the text fields that hold an empty text (rather than none), comma-joined.
inline constexpr const char *kEmptyTexts = "空文字字段";

inline constexpr const char *kLunar = "农历（是/否）";
inline constexpr const char *kSolar = "真太阳时（是/否）";
inline constexpr const char *kRegion = "出生地";
inline constexpr const char *kLongitude = "经度";
inline constexpr const char *kSiZhu = "四柱";
// Filled only for a stored gender other than 0 (女) and 1 (男).
inline constexpr const char *kGenderCode = "性别代码";

// "是" for a chart whose birth hour is not known, empty otherwise. Found by its header like
// the added columns, so the template can offer it as its last column while an older sheet,
// whose added columns start right after the template's, still imports. The time cell of
// such a row is not read for the flag: an empty time still means 00:00.
inline constexpr Column kHourUnknown = {"时辰不详", 10};

inline constexpr const char *kGanZhiDate = "干支日期（月柱-日柱）";
inline constexpr const char *kYaoList = "六爻（自上爻起）";

inline constexpr const char *kRandomDate = "随机时刻（年-月-日 时:分:秒）";

} // namespace sheetlayout
