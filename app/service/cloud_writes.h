#pragma once

#include "providers/cloud_writer.h"

#include <qcorotask.h>

#include <QObject>

#include <functional>

class PbClient;
class RecordListBase;
class RecordStoreHandle;

// Write-through of single records after a local save or delete. The network request
// always runs outside any store transaction; a short transaction afterwards stores the
// backend's id and time, and only if the record still exists (a record deleted meanwhile
// has its fresh backend copy deleted again).
class CloudWrites : public QObject, public CloudWriter {
    Q_OBJECT
public:
    // `client` is asked for the backend client on each write, so the client is made on
    // the first write that needs it.
    CloudWrites(std::function<PbClient *()> client, RecordStoreHandle *store, RecordListBase *bazi,
                RecordListBase *liuyao, RecordListBase *qimen, QObject *parent = nullptr);

    void addToCloud(const Bazi &record) override { push(record); }
    void addToCloud(const Liuyao &record) override { push(record); }
    void addToCloud(const Qimen &record) override { push(record); }
    void removeCloud(const Bazi &record) override { drop(record); }
    void removeCloud(const Liuyao &record) override { drop(record); }
    void removeCloud(const Qimen &record) override { drop(record); }

    // The same steps as tasks a caller can await (tests, the import).
    template<typename Record>
    QCoro::Task<void> push(Record record);
    template<typename Record>
    QCoro::Task<void> drop(Record record);

private:
    template<typename Record>
    RecordListBase *listOf() const;

    std::function<PbClient *()> m_clientOf;
    RecordStoreHandle *m_store;
    RecordListBase *m_bazi;
    RecordListBase *m_liuyao;
    RecordListBase *m_qimen;
};
