#pragma once

#include <QString>

// Symbolic-star tables that the BaZi and the LiuYao stars read alike. Each column holds
// one character per key: stems 甲…癸 or branches 子…亥, so a column reads as the column of
// the classical table it copies.
namespace shensha {

// By day stem, 甲 … 癸.
inline constexpr const char16_t *kGuirenFirst = u"丑子亥亥丑子午午卯卯";
inline constexpr const char16_t *kGuirenSecond = u"未申酉酉未申寅寅巳巳";
inline constexpr const char16_t *kYangren = u"卯寅午巳午巳酉申子亥";
inline constexpr const char16_t *kLu = u"寅卯巳午巳午申酉亥子"; // 禄 (BaZi calls it 食禄)
inline constexpr const char16_t *kWenchang = u"巳午申酉申酉亥子寅卯";

// By branch, 子 … 亥: the branch's three-harmony group decides.
inline constexpr const char16_t *kYima = u"寅亥申巳寅亥申巳寅亥申巳";
inline constexpr const char16_t *kTaohua = u"酉午卯子酉午卯子酉午卯子";
inline constexpr const char16_t *kJiangxing = u"子酉午卯子酉午卯子酉午卯";
inline constexpr const char16_t *kJiesha = u"巳寅亥申巳寅亥申巳寅亥申";
inline constexpr const char16_t *kZaisha = u"午卯子酉午卯子酉午卯子酉";
inline constexpr const char16_t *kHuagai = u"辰丑戌未辰丑戌未辰丑戌未";

// By month branch, 子 … 亥.
inline constexpr const char16_t *kTianyi = u"亥子丑寅卯辰巳午未申酉戌"; // the branch before
inline constexpr const char16_t *kTianxi = u"未未戌戌戌丑丑丑辰辰辰未"; // by season

// The entry at `index` of a column as a one-character string; "" for a negative index
// (a key that is not a stem / branch).
inline QString entry(const char16_t *column, int index)
{
    return index < 0 ? QString() : QString(QChar(column[index]));
}

} // namespace shensha
