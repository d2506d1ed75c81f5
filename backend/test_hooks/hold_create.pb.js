// Test servers only: holds back the answer to one QiMen create, after the record is stored,
// so a test can let other requests see the record before its creator hears of it. A file
// "hold-next-create" in the data folder arms it for the next create; the answer goes out
// once the test writes "release-create" there (or after a minute, so nothing hangs).
onRecordAfterCreateSuccess((e) => {
  const dir = $app.dataDir();
  const exists = (name) => {
    try {
      $os.stat(dir + "/" + name);
      return true;
    } catch (_) {
      return false;
    }
  };
  if (exists("hold-next-create")) {
    $os.remove(dir + "/hold-next-create");
    console.log("HOLD create of " + e.record.get("question"));
    const until = Date.now() + 60000;
    while (!exists("release-create") && Date.now() < until)
      sleep(20);
    try {
      $os.remove(dir + "/release-create");
    } catch (_) {}
  }
  e.next();
}, "qimen");
