#pragma once

#include <QString>

// Whole-file exchange of the store: a backup that is never torn and a restore that
// refuses any file this build could not run on. Failures throw StoreError (Chinese).

// Writes a consistent copy of the store file at `storePath` to `targetPath`. SQLite's
// online backup API copies the last committed state under a read lock, so a write
// transaction running at the same time (in this process or another) is either wholly
// in the copy or not at all. The copy is written beside the target and renamed over it,
// so a failed backup leaves no half-written file behind.
void backupStoreFile(const QString &storePath, const QString &targetPath);

// Runs `PRAGMA quick_check` over every page of the SQLite file at `path` without taking
// locks or touching a journal, so the file is not changed; throws when it is damaged.
void quickCheckStoreFile(const QString &path);

// The restore: copies `chosenPath` into `documentsDir` as "<name>.vesk", where <name>
// is `nowMs` in decimal, after checking the copy (it must open as our store, with a
// schema no newer than ours, and pass the quick check); returns <name>. On any failure nothing
// is left in `documentsDir` and the chosen file is untouched; switching to the new store
// (RecordStoreHandle::switchTo) is the caller's next step.
QString importStoreFile(const QString &chosenPath, const QString &documentsDir, qint64 nowMs);
