.pragma library

// Records for screenshots: realistic names, dates, tags; one lunar leap-month birth.
function records(calendar) {
    const rows = [
        ["李明远", 1, [1988, 3, 14, 9, 30], false, ["事业", "婚姻"]],
        ["王雪", 0, [1995, 11, 2, 21, 15], false, ["学业"]],
        ["张建国", 1, [1962, 7, 28, 4, 5], false, []],
        ["陈思琪", 0, [2023, 4, 1, 8, 30], true, ["小儿", "健康", "流年"]],
        ["赵一鸣", 1, [1979, 1, 20, 23, 40], false, ["财运"]],
        ["刘婉清", 0, [2001, 9, 9, 12, 0], false, []]
    ]
    const out = []
    for (let i = 0; i < rows.length; ++i) {
        const r = rows[i]
        const date = calendar.makeDateTime(r[2][0], r[2][1], r[2][2], r[2][3], r[2][4])
        out.push({
            name: r[0], gender: r[1], date: date, isLunar: r[3], tags: r[4],
            siZhu: calendar.siZhu(date),
            createdAt: calendar.makeDateTime(2026, 12, 1 + i, 10, 0)
        })
    }
    return out
}
