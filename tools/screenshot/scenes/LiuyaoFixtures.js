// Sample LiuYao records for the list scenes.
.pragma library

function records(calendar) {
    return [
        { question: "问今年事业发展", zhuaGua: "姤", bianGua: "夬", summary: "",
          yaoList: ["laoyang", "shaoyang", "shaoyang", "shaoyang", "shaoyang", "laoyin"],
          tags: ["事业", "2024"], date: calendar.makeDateTime(2024, 2, 10, 9, 30),
          createdAt: calendar.makeDateTime(2024, 2, 10, 9, 31) },
        { question: "问出行是否顺利", zhuaGua: "坤", summary: "",
          yaoList: ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"],
          ganZhiDate: "丙寅-甲子", createdAt: calendar.makeDateTime(2024, 3, 1, 8, 0) },
        { question: "问合作能否达成，对方是否有诚意", zhuaGua: "既济", bianGua: "革", summary: "",
          yaoList: ["shaoyin", "shaoyang", "shaoyin", "shaoyang", "laoyin", "shaoyang"],
          tags: ["合作"], date: calendar.makeDateTime(2023, 12, 31, 23, 30),
          createdAt: calendar.makeDateTime(2024, 1, 1, 0, 0) },
    ]
}
