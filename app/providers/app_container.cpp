#include "providers/app_container.h"

#include "providers/app_version.h"
#include "providers/bazi_create.h"
#include "providers/platform_theme.h"
#include "service/account/auth.h"
#include "service/account/auth_keeper.h"
#include "service/backend/pb_client.h"
#include "service/sync/cloud_writes.h"
#include "service/sync/data_sync.h"

AppContainer *appContainer()
{
    // Deliberately leaked: the container lives until the process ends, and holders
    // must never be destroyed while a late timer or reply still refers to them.
    static AppContainer *const container = new AppContainer();
    return container;
}

AppContainer *AppContainer::create(QQmlEngine *, QJSEngine *)
{
    AppContainer *container = appContainer();
    QJSEngine::setObjectOwnership(container, QJSEngine::CppOwnership);
    return container;
}

AppContainer::AppContainer()
    : m_recordStore(new RecordStoreHandle(this)), m_fliterOptions(new FliterOptions(this)),
      m_themeState(new ThemeState(m_recordStore, this)), m_baziCreate(new BaziCreate(this)),
      m_qimenCreate(new QimenCreate(this)), m_liuyaoCreate(new LiuyaoCreate(this))
{
    m_cloudWrites = new CloudWrites([this] { return pbClient(); }, m_recordStore, this);
    forEachRecordType([this]<typename Record>(std::type_identity<Record>) {
        const auto slot = std::size_t(RecordKindOf<Record>::kind);
        m_counts[slot] = RecordCount::of<Record>(m_recordStore, this);
        m_lists[slot] = new typename RecordListFor<Record>::type(m_recordStore, m_fliterOptions, this);
        m_lists[slot]->setCloudWriter(m_cloudWrites);
    });
    connect(baziCounter(), &RecordCount::valueChanged, this, &AppContainer::baziCountChanged);
    connect(liuyaoCounter(), &RecordCount::valueChanged, this, &AppContainer::liuyaoCountChanged);
    connect(qimenCounter(), &RecordCount::valueChanged, this, &AppContainer::qimenCountChanged);
    connect(m_themeState, &ThemeState::modeChanged, this, &AppContainer::themeModeChanged);
    m_solarTimeSetting = new SolarTimeSetting(m_recordStore, this);
    connect(m_solarTimeSetting, &SolarTimeSetting::changed, this, [this] {
        m_baziCreate->setEquationOfTime(m_solarTimeSetting->equationOfTime());
        emit equationOfTimeChanged();
    });
    m_solarTimeSetting->invalidate(); // read at start, before a chart is first cast
    m_syncState = new SyncState(this);
    m_dataSync = new DataSync([this] { return pbClient(); }, m_recordStore, m_syncState, m_cloudWrites, this);
    connect(m_dataSync, &DataSync::pendingCountChanged, m_syncState, &SyncState::setPendingCount);
}

void AppContainer::syncKind(RecordKind type, const QJSValue &done)
{
    // Signed out there is nothing to sync, but the pulled list is read again all the same.
    if (RecordListBase *pulled = list(type); pulled && !pbClient()->isSignedIn())
        pulled->invalidate();
    // The sync checks the number: QML may pass any.
    m_dataSync->syncKind(int(type), done);
}

RecordListBase *AppContainer::list(RecordKind kind) const
{
    return recordKindFromInt(int(kind)) ? m_lists[std::size_t(kind)] : nullptr;
}

RecordCount *AppContainer::counter(RecordKind kind) const
{
    return recordKindFromInt(int(kind)) ? m_counts[std::size_t(kind)] : nullptr;
}

void AppContainer::subscribeDataChange(RecordKind type)
{
    if (const std::optional<RecordKind> kind = recordKindFromInt(int(type)))
        m_dataSync->subscribeDataChange(*kind);
}

void AppContainer::subscribeDataChanges()
{
    for (RecordKind kind : kAllRecordKinds)
        m_dataSync->subscribeDataChange(kind);
}

QString AppContainer::appVersion() const
{
    return formatAppVersion(QStringLiteral(TESSORY_VERSION), QStringLiteral(TESSORY_BUILD_NUMBER));
}

bool AppContainer::isDarkMode() const
{
    const ColorMode mode = m_themeState->mode();
    if (mode == ColorMode::Dark)
        return true;
    if (mode == ColorMode::Light)
        return false;
    return platformPrefersDark();
}

namespace {
// A setting's write, started from QML and not awaited there: a failure is logged and the
// setting keeps the value it read.
QCoro::Task<void> storeSetting(QCoro::Task<void> write, const char *what)
{
    try {
        co_await std::move(write);
    } catch (const std::exception &) {
        qCWarning(lcStore).noquote() << QStringLiteral("保存%1失败:").arg(QString::fromUtf8(what))
                                     << describeError(std::current_exception());
    }
}
} // namespace

void AppContainer::updateTheme(ColorMode mode)
{
    storeSetting(m_themeState->update(mode), "颜色模式");
}

void AppContainer::updateEquationOfTime(bool on)
{
    storeSetting(m_solarTimeSetting->update(on), "真太阳时设置");
}

PbClient *AppContainer::pbClient()
{
    if (!m_pbClient) {
        m_authKeeper = new AuthKeeper(QStringLiteral("Tessory"), m_recordStore->preferencesFile(), this);
        const QUrl url = m_backendUrl.isEmpty() ? QUrl(QStringLiteral(TESSORY_BACKEND_URL)) : m_backendUrl;
        m_pbClient = new PbClient(url, m_authKeeper, this);
        m_pbClient->restore();
        m_dataSync->followSignIns(m_pbClient);
    }
    return m_pbClient;
}

Auth *AppContainer::auth()
{
    if (!m_auth)
        m_auth = new Auth(pbClient(), this);
    return m_auth;
}

QVariantMap AppContainer::startNewStore()
{
    try {
        return {{QStringLiteral("name"), m_recordStore->startNewStore()}};
    } catch (const StoreError &error) {
        return {{QStringLiteral("error"), error.message()}};
    }
}
