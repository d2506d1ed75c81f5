#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"

// Where the record lists hand a record to the backend after a local write. The lists
// call these without waiting, after the local transaction has committed, with the
// record carrying its local id; an implementation checks the sign-in itself, runs its
// own store transaction (which the list hears of from the store) and logs its own failures
// (nothing it does may reach the list's state). No writer is set until the backend
// exists; the local behaviour does not depend on one.
class CloudWriter {
public:
    virtual ~CloudWriter() = default;
    virtual void addToCloud(const Bazi &record) = 0;
    virtual void addToCloud(const Liuyao &record) = 0;
    virtual void addToCloud(const Qimen &record) = 0;
    virtual void removeCloud(const Bazi &record) = 0;
    virtual void removeCloud(const Liuyao &record) = 0;
    virtual void removeCloud(const Qimen &record) = 0;
};
