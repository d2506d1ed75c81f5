#pragma once

#include "model/record_kind.h"

// Where the record lists hand a record to the backend after a local write. The lists
// call these without waiting, after the local transaction has committed, with the
// record carrying its local id; an implementation checks the sign-in itself, runs its
// own store transaction (which the list hears of from the store) and logs its own failures
// (nothing it does may reach the list's state). No writer is set until the backend
// exists; the local behaviour does not depend on one.
class CloudWriter {
public:
    virtual ~CloudWriter() = default;
    virtual void addToCloud(const AnyRecord &record) = 0;
    virtual void removeCloud(const AnyRecord &record) = 0;
};
