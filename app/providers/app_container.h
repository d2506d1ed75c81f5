#pragma once

#include "providers/bazi_create.h"
#include "providers/fliter_options.h"
#include "providers/liuyao_create.h"
#include "providers/qimen_create.h"
#include "providers/record_count.h"
#include "providers/record_list.h"
#include "store/record_store_handle.h"
#include "service/sync/sync_state.h"
#include "providers/theme_state.h"
#include "providers/solar_time_setting.h"
#include "service/account/auth.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

class QJSEngine;
class Auth;
class AuthKeeper;
class CloudWrites;
class DataSync;
class PbClient;

// The one state container of the process. Every state holder lives here and is
// published to QML through this object, so that screens and background work (the
// sync) read and change exactly the same state.
class AppContainer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Colour mode: 0 follow the platform, 1 light, 2 dark.
    Q_PROPERTY(ColorMode themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    // The setting "真太阳时含均时差" (SolarTimeSetting): every BaZi chart, on screen and
    // exported, reads it.
    Q_PROPERTY(bool equationOfTime READ equationOfTime NOTIFY equationOfTimeChanged)

    // Record lists and counts (counts read 0 until known), and the filter options.
    Q_PROPERTY(RecordListBase *baziList READ baziListObject CONSTANT)
    Q_PROPERTY(RecordListBase *liuyaoList READ liuyaoListObject CONSTANT)
    Q_PROPERTY(RecordListBase *qimenList READ qimenListObject CONSTANT)
    Q_PROPERTY(int baziCount READ baziCount NOTIFY baziCountChanged)
    Q_PROPERTY(int liuyaoCount READ liuyaoCount NOTIFY liuyaoCountChanged)
    Q_PROPERTY(int qimenCount READ qimenCount NOTIFY qimenCountChanged)
    Q_PROPERTY(FliterOptions *fliterOptions READ fliterOptions CONSTANT)
    // The BaZi draft.
    Q_PROPERTY(BaziCreate *baziCreate READ baziCreate CONSTANT)
    // The QiMen record being cast or edited.
    Q_PROPERTY(QimenCreate *qimenCreate READ qimenCreate CONSTANT)
    // The LiuYao divination being cast or looked at.
    Q_PROPERTY(LiuyaoCreate *liuyaoCreate READ liuyaoCreate CONSTANT)
    // The sign-in state and the account operations.
    Q_PROPERTY(Auth *auth READ auth CONSTANT)
    // The sync's state: how many writes wait to reach the backend.
    Q_PROPERTY(SyncState *syncState READ syncState CONSTANT)

public:
    static AppContainer *create(QQmlEngine *, QJSEngine *);

    ColorMode themeMode() const { return m_themeState->mode(); }
    QString appVersion() const;

    // The store handle `recordStore`.
    RecordStoreHandle *recordStore() const { return m_recordStore; }
    // Reads the preference "dbname" from this INI file instead of the user's settings
    // (tests); re-opens the store and recomputes every holder.
    void setPreferencesFile(const QString &path) { m_recordStore->setPreferencesFile(path); }

    // The list and the count of a kind (null for a number that is no kind).
    Q_INVOKABLE RecordListBase *list(RecordKind kind) const;
    Q_INVOKABLE RecordCount *counter(RecordKind kind) const;
    template<typename Record>
    typename RecordListFor<Record>::type *listOf() const
    {
        return static_cast<typename RecordListFor<Record>::type *>(m_lists[std::size_t(RecordKindOf<Record>::kind)]);
    }

    BaziList *baziList() const { return listOf<Bazi>(); }
    LiuyaoList *liuyaoList() const { return listOf<Liuyao>(); }
    QimenList *qimenList() const { return listOf<Qimen>(); }
    RecordListBase *baziListObject() const { return baziList(); }
    RecordListBase *liuyaoListObject() const { return liuyaoList(); }
    RecordListBase *qimenListObject() const { return qimenList(); }
    int baziCount() const { return baziCounter()->value(); }
    int liuyaoCount() const { return liuyaoCounter()->value(); }
    int qimenCount() const { return qimenCounter()->value(); }
    RecordCount *baziCounter() const { return m_counts[std::size_t(RecordKind::Bazi)]; }
    RecordCount *liuyaoCounter() const { return m_counts[std::size_t(RecordKind::Liuyao)]; }
    RecordCount *qimenCounter() const { return m_counts[std::size_t(RecordKind::Qimen)]; }
    FliterOptions *fliterOptions() const { return m_fliterOptions; }
    ThemeState *themeState() const { return m_themeState; }
    bool equationOfTime() const { return m_solarTimeSetting->equationOfTime(); }
    // How the charts of stored records are read for export and print (the setting alone:
    // the late-zi view belongs to the chart screen's draft).
    ChartOptions chartOptions() const { return {.equationOfTime = equationOfTime()}; }
    BaziCreate *baziCreate() const { return m_baziCreate; }
    QimenCreate *qimenCreate() const { return m_qimenCreate; }
    LiuyaoCreate *liuyaoCreate() const { return m_liuyaoCreate; }

    // The backend client `pbClient`, created on first use: it starts reading the persisted
    // sign-in at once, and `auth` announces the result when it is known.
    PbClient *pbClient();
    Auth *auth();
    SyncState *syncState() const { return m_syncState; }
    // `syncData` and the cloud writes of the lists.
    DataSync *dataSync() const { return m_dataSync; }
    CloudWrites *cloudWrites() const { return m_cloudWrites; }

    // Pull-to-refresh of a list (RecordKind.liuyao …): syncs that kind and calls `done`
    // once the run has ended, whatever its outcome.
    Q_INVOKABLE void syncKind(RecordKind type, const QJSValue &done);
    // Backend changes of a kind start syncs of that kind from now on.
    Q_INVOKABLE void subscribeDataChange(RecordKind type);
    // The same for every kind (timer B of the app root).
    Q_INVOKABLE void subscribeDataChanges();
    // The backend the client talks to instead of the build's (tests); only before `pbClient`
    // is first used.
    void setBackendUrl(const QUrl &url) { m_backendUrl = url; }

    // Whether screens should draw dark: mode 2, or mode 0 with a dark platform.
    Q_INVOKABLE bool isDarkMode() const;
    Q_INVOKABLE void updateTheme(ColorMode mode);
    Q_INVOKABLE void updateEquationOfTime(bool on);

    // Why the store file could not be opened; empty when it is open or not yet tried.
    Q_INVOKABLE QString storeFailure() const { return m_recordStore->failure(); }
    // Starts a new, empty store beside one that cannot be opened (which stays untouched):
    // {name} of the new store, or {error}.
    Q_INVOKABLE QVariantMap startNewStore();

    // The directory that holds the store file: the platform's documents directory unless
    // a test or the screenshot tool points it elsewhere. Setting it re-opens the store
    // and recomputes every holder that uses it.
    QString documentsDirectory() const { return m_recordStore->documentsDirectory(); }
    void setDocumentsDirectory(const QString &path) { m_recordStore->setDocumentsDirectory(path); }

signals:
    void themeModeChanged();
    void equationOfTimeChanged();
    void baziCountChanged();
    void liuyaoCountChanged();
    void qimenCountChanged();

private:
    friend AppContainer *appContainer();
    AppContainer();

    RecordStoreHandle *m_recordStore;
    FliterOptions *m_fliterOptions;
    // By kind.
    std::array<RecordCount *, kAllRecordKinds.size()> m_counts{};
    std::array<RecordListBase *, kAllRecordKinds.size()> m_lists{};
    ThemeState *m_themeState;
    SolarTimeSetting *m_solarTimeSetting;
    BaziCreate *m_baziCreate = nullptr;
    QimenCreate *m_qimenCreate = nullptr;
    LiuyaoCreate *m_liuyaoCreate = nullptr;
    AuthKeeper *m_authKeeper = nullptr;
    CloudWrites *m_cloudWrites = nullptr;
    SyncState *m_syncState = nullptr;
    DataSync *m_dataSync = nullptr;
    PbClient *m_pbClient = nullptr;
    Auth *m_auth = nullptr;
    QUrl m_backendUrl;
};

// Created on first access and never disposed: it outlives every window and engine.
AppContainer *appContainer();
