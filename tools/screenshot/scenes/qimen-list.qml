import QtQuick
import App

MyApp {
    Component.onCompleted: {
        const at = (y, m, d, h, min) => ChineseCalendar.makeDateTime(y, m, d, h, min)
        AppContainer.qimenList.addList([
            { date: at(2024, 1, 1, 12, 5), randomDate: at(2024, 6, 21, 10, 0), question: "合作能否达成",
              tags: ["工作", "合作"], createdAt: at(2024, 6, 1, 9, 0) },
            { date: at(2024, 3, 8, 9, 40), question: "下月出行是否顺利", tags: ["出行"],
              createdAt: at(2024, 6, 2, 9, 0) },
            { date: at(2023, 11, 20, 22, 15), question: "家中老人病情", createdAt: at(2024, 6, 3, 9, 0) }
        ])
        navigation().select(2)
    }
}
