// Prints the lunar months of lunar years FIRST..LAST (arguments) as the public calendar
// library lunar-javascript has them, one TSV row each:
//   lunarYear, month, leap (1 for a leap month), firstDay (YYYY-MM-DD), days
// Run from a folder where `npm install lunar-javascript@1.7.7` was made (see
// tools/calendar/make_published_months.sh). Its tables follow the calendars published in
// those years (from 1645 on, the Shixian calendar and its successors).
'use strict';
const { LunarYear, Solar } = require('lunar-javascript');

const first = +process.argv[2], last = +process.argv[3];
const rows = ['lunarYear\tmonth\tleap\tfirstDay\tdays'];
for (let y = first; y <= last; ++y) {
    for (const m of LunarYear.fromYear(y).getMonths()) {
        if (m.getYear() !== y)
            continue;
        const d = Solar.fromJulianDay(m.getFirstJulianDay());
        rows.push([y, Math.abs(m.getMonth()), m.getMonth() < 0 ? 1 : 0, d.toYmd(), m.getDayCount()].join('\t'));
    }
}
process.stdout.write(rows.join('\n') + '\n');
