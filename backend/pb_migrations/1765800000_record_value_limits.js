// What the server itself refuses of a record, so that every record it holds is one the
// app can read, and one record always fits into one answer of the app's list download.
//
// Moments: a record moment is a China Standard Time reading of 0001-01-01 00:00:00 ..
// 2200-12-31 23:59:59 (Julian before 1582-10-15), kept as the instant of that reading in
// UTC. The first reading is the instant 0000-12-29 16:00:00Z (year 0 = 1 BC, proleptic
// Gregorian, as the server writes it), the last 2200-12-31 15:59:59Z; anything outside
// is refused. (A date field has no pattern: text the server cannot read as a date it
// stores as no date, which the app reads as "no moment".)
//
// Line lists: empty (an entry that has none) or exactly six line names, top line first.
//
// Texts are counted in characters; in an answer the server writes one character as at
// most 6 bytes ("\u003c" for "<", "\u0001" for a control character), so a record's
// answer is at most 6 bytes for each character its texts may hold, plus its keys.
// The notes and the question keep the old maximum (nothing stored is cut off); the other
// texts hold names, tags and derived values: 50,000 characters is more than a worksheet
// cell (32,767) can bring in. The largest record (LiuYao: 2,200,053 characters) is then
// at most about 13.2 MB: below the server's own 32 MiB request limit, so it can be sent,
// and below a quarter of the app's 64 MiB answer limit, so one always fits.

const LONG_TEXT = 1000000;
const SHORT_TEXT = 50000;
const LONG = ["summary", "question"];
const FIRST_MOMENT = "0000-12-29 16:00:00.000Z";
const LAST_MOMENT = "2200-12-31 15:59:59.999Z";
const LINE = "(?:shaoyin|shaoyang|laoyang|laoyin)";
const SIX_LINES = `^${LINE}(?:,${LINE}){5}$`;
const SIX_LINES_MAX = 6 * 8 + 5;

const KINDS = ["bazi", "liuyao", "qimen"];

// Each field is replaced by one with the same id, so its column and values stay.
function rewrite(app, limited) {
  for (const name of KINDS) {
    const collection = app.findCollectionByNameOrId(name);
    for (const field of [...collection.fields]) {
      const type = field.type();
      if (type !== "text" && type !== "date")
        continue;
      if (field.system || ["id", "author"].includes(field.name))
        continue;
      collection.fields.add(limited ? limitedField(field, type) : openField(field, type));
    }
    app.save(collection);
  }
}

function limitedField(field, type) {
  const base = { id: field.id, name: field.name };
  if (type === "date")
    return new DateField({ ...base, min: FIRST_MOMENT, max: LAST_MOMENT });
  if (field.name === "yaoList")
    return new TextField({ ...base, max: SIX_LINES_MAX, pattern: SIX_LINES });
  return new TextField({ ...base, max: LONG.includes(field.name) ? LONG_TEXT : SHORT_TEXT });
}

// As the first migration made them.
function openField(field, type) {
  const base = { id: field.id, name: field.name };
  return type === "date" ? new DateField(base) : new TextField({ ...base, max: LONG_TEXT });
}

migrate((app) => rewrite(app, true), (app) => rewrite(app, false));
