// The public calendar library's side of the side-by-side run: for every moment line
// "YYYY-MM-DD HH:MM:SS" of the file given as argument, the four pillars (day changes at
// 23:00), the lunar date and the previous solar term, one JSON line each on stdout.
'use strict';
const fs = require('fs');
const { Solar } = require('lunar-javascript');

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n');
const out = [];
for (const line of lines) {
    const m = /^(\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+)$/.exec(line);
    if (!m)
        continue;
    const lunar = Solar.fromYmdHms(+m[1], +m[2], +m[3], +m[4], +m[5], +m[6]).getLunar();
    const ec = lunar.getEightChar();
    ec.setSect(1);
    const prev = lunar.getPrevJieQi(false);
    out.push(JSON.stringify({
        yearPillar: ec.getYear(),
        monthPillar: ec.getMonth(),
        dayPillar: ec.getDay(),
        hourPillar: ec.getTime(),
        lunar: {
            year: lunar.getYear(),
            month: Math.abs(lunar.getMonth()),
            leap: lunar.getMonth() < 0,
            day: lunar.getDay(),
            yearWords: lunar.getYearInChinese(),
            monthWords: lunar.getMonthInChinese(),
            dayWords: lunar.getDayInChinese(),
        },
        previousSolarTerm: { name: prev.getName(), moment: prev.getSolar().toYmdHms() },
    }));
}
process.stdout.write(out.join('\n') + '\n');
