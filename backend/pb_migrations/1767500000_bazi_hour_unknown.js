// A BaZi record whose birth hour is not known (时辰不详) says so in "hourUnknown". Records
// stored before it read false: their hour was known. An app from before it never sends the
// field, so its records keep false too.
migrate((app) => {
  const bazi = app.findCollectionByNameOrId("bazi");
  bazi.fields.add(new BoolField({ name: "hourUnknown" }));
  app.save(bazi);
}, (app) => {
  const bazi = app.findCollectionByNameOrId("bazi");
  bazi.fields.removeByName("hourUnknown");
  app.save(bazi);
});
