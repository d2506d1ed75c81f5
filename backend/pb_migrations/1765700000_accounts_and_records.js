// Accounts by user name or e-mail, and one collection per chart kind that only its
// author can list, read, change or delete. Files here run once each, in name order.

const OWNER = "author = @request.auth.id";

// The keys of each kind's cloud form. Texts the user types have no practical limit
// here: PocketBase's default cap of 5000 characters would reject a long summary.
const LONG_TEXT = 1000000;
const text = (name) => ({ name, type: "text", max: LONG_TEXT });
const date = (name) => ({ name, type: "date" });
const bool = (name) => ({ name, type: "bool" });
const number = (name) => ({ name, type: "number" });

const KINDS = {
  bazi: [text("name"), number("gender"), date("date"), bool("isLunar"), bool("isSolar"),
         text("region"), number("longitude"), text("summary"), text("tags"), text("siZhu")],
  liuyao: [date("date"), text("ganZhiDate"), text("question"), text("zhuaGua"),
           text("bianGua"), text("summary"), text("yaoList"), text("tags")],
  qimen: [date("date"), date("randomDate"), text("question"), text("summary"), text("tags")],
};

migrate((app) => {
  const users = app.findCollectionByNameOrId("users");

  users.fields.add(new TextField({
    name: "username", required: true, min: 3, max: 64,
    pattern: "^[\\w][\\w\\.]*$", presentable: true,
  }));

  // The stock e-mail index compares case-sensitively, so "BOB@x.com" could neither sign
  // in as "bob@x.com" nor be refused as a second account.
  for (const index of [...users.indexes]) {
    if (/\(\s*`email`\s*\)/.test(index)) {
      const name = index.match(/INDEX\s+`?([^`\s]+)`?\s+ON/i)[1];
      users.removeIndex(name);
    }
  }
  users.addIndex("idx_users_email_nocase", true, "`email` COLLATE NOCASE", "`email` != ''");
  // Added after the e-mail index on purpose: when both values of a sign-up are taken, the
  // server reports the index added last, and the user name is the one to report.
  users.addIndex("idx_users_username", true, "`username` COLLATE NOCASE", "");
  users.passwordAuth.identityFields = ["email", "username"];
  // A sign-in from a new place would otherwise wait up to 15 s for an alert mail.
  users.authAlert.enabled = false;
  app.save(users);

  for (const [name, fields] of Object.entries(KINDS)) {
    app.save(new Collection({
      type: "base",
      name,
      listRule: OWNER,
      viewRule: OWNER,
      createRule: `@request.auth.id != "" && ${OWNER}`,
      // An owner may not hand a record over to someone else.
      updateRule: `${OWNER} && (@request.body.author:isset = false || @request.body.author = @request.auth.id)`,
      deleteRule: OWNER,
      fields: [
        { name: "author", type: "relation", required: true, collectionId: users.id,
          cascadeDelete: true, maxSelect: 1 },
        ...fields,
        { name: "created", type: "autodate", onCreate: true, onUpdate: false },
        { name: "updated", type: "autodate", onCreate: true, onUpdate: true },
      ],
      indexes: [`CREATE INDEX idx_${name}_author ON ${name} (author)`],
    }));
  }
}, (app) => {
  for (const name of Object.keys(KINDS)) {
    app.delete(app.findCollectionByNameOrId(name));
  }
  const users = app.findCollectionByNameOrId("users");
  users.passwordAuth.identityFields = ["email"];
  users.removeIndex("idx_users_email_nocase");
  users.addIndex("idx_email__pb_users_auth_", true, "`email`", "`email` != ''");
  users.removeIndex("idx_users_username");
  users.fields.removeByName("username");
  users.authAlert.enabled = true;
  app.save(users);
});
