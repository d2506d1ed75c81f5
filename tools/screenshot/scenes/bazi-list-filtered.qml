import QtQuick
import App
import "BaziFixtures.js" as Fixtures

// The BaZi list under a birth-date range: the filter button is marked and "已筛选 · 清除"
// sits above the cards.
MyApp {
    Component.onCompleted: {
        AppContainer.baziList.addList(Fixtures.records(ChineseCalendar))
        const options = AppContainer.fliterOptions.option(RecordKind.Bazi)
        AppContainer.fliterOptions.setOption(options.copyWith({
            dateRange: [ChineseCalendar.makeDateTime(1980, 1, 1, 0, 0), ChineseCalendar.makeDateTime(2000, 12, 31, 0, 0)]
        }))
        AppContainer.baziList.invalidate()
        navigation().select(1)
    }
}
