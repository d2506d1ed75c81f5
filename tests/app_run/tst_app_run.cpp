// The whole application, started the way the launcher starts it (offscreen, on a temporary
// documents directory and preferences file), taken through every screen: the four tabs,
// every page the page stack shows, and within each screen every popup, drawer and dialog,
// each opened and closed again. Every warning, critical message and QML error of the run,
// from start-up to the end, fails the step in which it came.
//
// Why a whole run: a QML module missing at run time passes every test that never builds
// the type importing it. A file dialog, for one, loads its implementation (and the
// modules that imports) only when it first opens.
//
// Popups and dialogs are found by walking each screen's objects once it shows, so one added
// later is opened without a change here; those built only on demand (a picker behind a
// field, a dialog in a Loader, the question before unsaved work is dropped) are reached
// by clicking what opens them.
#include "main.h"
#include "providers/app_container.h"

#include <QDir>
#include <QGuiApplication>
#include <QMutex>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlError>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>

namespace {

// Messages proven harmless and outside the app's control, each with the reason it is
// harmless. Keep this short; a message of the app's own never belongs here.
struct Allowed {
    const char *pattern;
    const char *reason;
};
constexpr Allowed kAllowed[] = {
    {nullptr, nullptr}, // (none)
};

bool isAllowed(const QString &message)
{
    for (const Allowed &allowed : kAllowed) {
        if (allowed.pattern && QRegularExpression(QString::fromUtf8(allowed.pattern)).match(message).hasMatch())
            return true;
    }
    return false;
}

// Every warning, critical and fatal message of the process, from any thread (the QML
// loader thread compiles types, the font warm-up runs on a thread of its own).
QMutex g_mutex;
QStringList g_messages;
QtMessageHandler g_next = nullptr;

void record(const QString &text)
{
    if (isAllowed(text))
        return;
    QMutexLocker lock(&g_mutex);
    // The engine reports a QML warning twice: by its signal and on the message log.
    if (!g_messages.contains(text))
        g_messages.append(text);
}

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        record(message);
    QtMessageHandler next;
    {
        QMutexLocker lock(&g_mutex);
        next = g_next;
    }
    if (next)
        next(type, context, message);
}

void installCollector()
{
    QtMessageHandler previous = qInstallMessageHandler(collect);
    QMutexLocker lock(&g_mutex);
    if (previous != collect)
        g_next = previous;
}

// Takes what was collected so far.
QStringList takeMessages()
{
    QMutexLocker lock(&g_mutex);
    return std::exchange(g_messages, {});
}

bool derivesFrom(const QObject *object, const char *className)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    }
    return false;
}

// Qt Quick Controls' popups (Popup, Dialog, Drawer, Menu, ToolTip) and QtQuick.Dialogs'
// dialogs. Qt's own implementations of the latter ("…Impl") belong to their dialog.
bool isPopup(const QObject *object) { return derivesFrom(object, "QQuickPopup"); }
bool isDialog(const QObject *object) { return derivesFrom(object, "QQuickAbstractDialog"); }
bool isOpenable(const QObject *object)
{
    return (isPopup(object) || isDialog(object))
        && !QByteArray(object->metaObject()->className()).endsWith("Impl");
}

bool isShown(const QObject *object)
{
    return isPopup(object) ? object->property("opened").toBool() : object->property("visible").toBool();
}

// Every object under `root`, by object children and by visual children (a popup's content
// and a page pushed on a StackView are not always object children), each once. A
// QtQuick.Dialogs dialog is not entered: what it holds is Qt's implementation.
void walk(QObject *root, const std::function<void(QObject *)> &visit)
{
    QSet<QObject *> seen;
    QList<QObject *> todo{root};
    while (!todo.isEmpty()) {
        QObject *object = todo.takeLast();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        visit(object);
        if (isDialog(object))
            continue;
        const QObjectList children = object->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            todo.append(*it);
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            const QList<QQuickItem *> childItems = item->childItems();
            for (auto it = childItems.crbegin(); it != childItems.crend(); ++it)
                todo.append(*it);
        }
        if (isPopup(object))
            todo.append(object->property("contentItem").value<QObject *>());
    }
}

QList<QPointer<QObject>> openables(QObject *root)
{
    QList<QPointer<QObject>> found;
    walk(root, [&](QObject *object) {
        if (isOpenable(object))
            found.append(object);
    });
    return found;
}

// "DateTimePicker "dateTimePicker" in BaziPage.qml".
QString describe(const QObject *object)
{
    QString type = QString::fromLatin1(object->metaObject()->className());
    type.remove(QRegularExpression(QStringLiteral("_QML(TYPE)?_\\d+$")));
    QString text = type;
    if (!object->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(object->objectName());
    if (const QQmlContext *context = qmlContext(object))
        text += QStringLiteral(" in ") + context->baseUrl().fileName();
    return text;
}

constexpr int kOpenTimeoutMs = 5000;

} // namespace

class AppRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startUp();
    void tabs_data();
    void tabs();
    void narrowLayouts();
    void liuyaoScreens();
    void baziScreens();
    void baziFindScreen();
    void qimenScreens();
    void mineScreens_data();
    void mineScreens();
    void everyOtherPopup();

private:
    // What went wrong in the current step besides messages (a popup that did not open, a
    // screen that did not show); the step fails listing both.
    void problem(const QString &text) { m_problems.append(text); }

    QQuickItem *stack() const { return m_window->findChild<QQuickItem *>(QStringLiteral("pageStack")); }
    int depth() const { return stack()->property("depth").toInt(); }
    QObject *navigation() const;
    QQuickItem *currentPage() const;
    QQuickItem *find(const QString &objectName, QObject *from = nullptr) const;

    bool loading() const;
    void settle();
    void frame();
    bool waitFor(const std::function<bool()> &condition, const QString &failure, int timeoutMs = kOpenTimeoutMs);

    void reveal(QQuickItem *item);
    bool click(const QString &objectName, QObject *from = nullptr);
    void clickItem(QQuickItem *item);
    void typeInto(const QString &objectName, const QString &text);
    void selectTab(int index);
    bool showsPage(const QString &objectName);

    QList<QPointer<QObject>> shownOpenables() const { return filterShown(openables(m_window)); }
    static QList<QPointer<QObject>> filterShown(const QList<QPointer<QObject>> &all);
    bool openAndClose(QObject *popup);
    void close(QObject *popup);
    void openEveryPopup(QObject *root);
    void clickOpensPopup(const QString &objectName, QObject *from = nullptr);
    void closeEveryShownPopup();
    void openFirstRecord(const QString &pageName);

    QTemporaryDir m_documents;
    QQmlApplicationEngine *m_engine = nullptr;
    QPointer<QQuickWindow> m_window;
    QObject *m_helper = nullptr;
    std::atomic<int> m_frames{0};
    QStringList m_problems;
    // Every popup and dialog opened so far; the last step opens those no screen reached.
    QSet<QObject *> m_visited;
};

void AppRunTest::initTestCase()
{
    // After QtTest's own handler, so every message still reaches the test log.
    installCollector();
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_documents.isValid());
    appContainer()->setDocumentsDirectory(m_documents.path());
    appContainer()->setPreferencesFile(QDir(m_documents.path()).filePath(QStringLiteral("preferences.ini")));

    m_engine = new QQmlApplicationEngine;
    connect(m_engine, &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            record(warning.toString());
    });
    m_window = tessory::appMain(*m_engine);
    QVERIFY(m_window);
    connect(m_window, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
    m_window->setGeometry(40, 40, 1100, 720);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    // Router and a stand-in sign-in for the account screen (no backend runs here).
    QQmlComponent helper(m_engine);
    helper.setData(R"(
        import QtQml
        import App
        QtObject {
            property QtObject account: QtObject {
                property bool signedIn: true
                property string username: "tessory_user"
                property string email: "user@example.com"
                property bool verified: false
            }
            function pop() { Router.pop() }
        }
    )", QUrl(QStringLiteral("qrc:/app-run-helper.qml")));
    m_helper = helper.create();
    QVERIFY2(m_helper, qPrintable(helper.errorString()));
}

// Each step starts on the navigation with nothing open.
void AppRunTest::init()
{
    m_problems.clear();
    if (!m_window)
        return;
    closeEveryShownPopup();
    while (depth() > 1) {
        const int before = depth();
        QMetaObject::invokeMethod(m_helper, "pop");
        if (!QTest::qWaitFor([&] { return depth() < before && !stack()->property("busy").toBool(); }))
            break;
    }
}

void AppRunTest::cleanup()
{
    if (m_window)
        settle();
    const QStringList messages = takeMessages();
    QStringList report;
    if (!messages.isEmpty())
        report << QStringLiteral("%1 message(s) of the run:").arg(messages.size()) << messages;
    if (!m_problems.isEmpty())
        report << QStringLiteral("%1 problem(s):").arg(m_problems.size()) << m_problems;
    m_problems.clear();
    QVERIFY2(report.isEmpty(), qPrintable(QStringLiteral("\n  ") + report.join(QStringLiteral("\n  "))));
}

// The end of the run is part of it: a binding or handler failing while the window goes away.
void AppRunTest::cleanupTestCase()
{
    delete m_helper;
    delete m_engine;
    m_engine = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const QStringList messages = takeMessages();
    QVERIFY2(messages.isEmpty(), qPrintable(QStringLiteral("messages at the end of the run:\n  ")
                                            + messages.join(QStringLiteral("\n  "))));
}

QObject *AppRunTest::navigation() const
{
    return m_window->findChild<QObject *>(QStringLiteral("mainNavigation"));
}

QQuickItem *AppRunTest::currentPage() const
{
    if (depth() > 1)
        return stack()->property("currentItem").value<QQuickItem *>();
    QVariant page;
    QMetaObject::invokeMethod(navigation(), "currentPage", Q_RETURN_ARG(QVariant, page));
    return page.value<QQuickItem *>();
}

QQuickItem *AppRunTest::find(const QString &objectName, QObject *from) const
{
    QQuickItem *found = nullptr;
    walk(from ? from : currentPage(), [&](QObject *object) {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!found && item && item->objectName() == objectName && item->isVisible())
            found = item;
    });
    return found;
}

// A Loader or an image still loading, objects still incubating, the page stack moving.
bool AppRunTest::loading() const
{
    if (m_window->incubationController() && m_window->incubationController()->incubatingObjectCount() > 0)
        return true;
    bool busy = false;
    walk(m_window, [&](QObject *object) {
        if (busy)
            return;
        if (derivesFrom(object, "QQuickLoader") || derivesFrom(object, "QQuickImageBase"))
            busy = object->property("status").toInt() == 2; // Loading
        else if (derivesFrom(object, "QQuickStackView"))
            busy = object->property("busy").toBool();
    });
    return busy;
}

void AppRunTest::frame()
{
    const int before = m_frames;
    m_window->update();
    waitFor([&] { return m_frames > before; }, QStringLiteral("the window drew no frame"));
}

// Until nothing loads any more, then one frame drawn with what was loaded.
void AppRunTest::settle()
{
    waitFor([&] { return !loading(); }, QStringLiteral("loading did not finish"), 15000);
    frame();
}

bool AppRunTest::waitFor(const std::function<bool()> &condition, const QString &failure, int timeoutMs)
{
    if (QTest::qWaitFor(condition, timeoutMs))
        return true;
    problem(failure);
    return false;
}

// Scrolls the nearest Flickable so the item is in view.
void AppRunTest::reveal(QQuickItem *item)
{
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (!derivesFrom(parent, "QQuickFlickable"))
            continue;
        auto *content = parent->property("contentItem").value<QQuickItem *>();
        const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal most = qMax(0.0, parent->property("contentHeight").toReal() - parent->height());
        parent->setProperty("contentY", qBound(0.0, y - parent->height() / 2 + item->height() / 2, most));
        return;
    }
}

void AppRunTest::clickItem(QQuickItem *item)
{
    reveal(item);
    frame();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

bool AppRunTest::click(const QString &objectName, QObject *from)
{
    QQuickItem *item = nullptr;
    if (!waitFor([&] { return (item = find(objectName, from)) != nullptr; },
                 QStringLiteral("no visible \"%1\" to click on %2").arg(objectName, describe(from ? from : currentPage()))))
        return false;
    clickItem(item);
    return true;
}

void AppRunTest::typeInto(const QString &objectName, const QString &text)
{
    QQuickItem *field = nullptr;
    if (!waitFor([&] { return (field = find(objectName)) != nullptr; },
                 QStringLiteral("no visible \"%1\" to type into").arg(objectName)))
        return;
    clickItem(field);
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
}

void AppRunTest::selectTab(int index)
{
    QMetaObject::invokeMethod(navigation(), "select", Q_ARG(QVariant, index));
    waitFor([&] { QQuickItem *page = currentPage(); return page && page->isVisible(); },
            QStringLiteral("tab %1 did not show").arg(index));
    settle();
}

bool AppRunTest::showsPage(const QString &objectName)
{
    const bool shown = waitFor([&] {
        QQuickItem *page = currentPage();
        return page && page->objectName() == objectName && !stack()->property("busy").toBool();
    }, QStringLiteral("the page \"%1\" did not show").arg(objectName));
    settle();
    return shown;
}

QList<QPointer<QObject>> AppRunTest::filterShown(const QList<QPointer<QObject>> &all)
{
    QList<QPointer<QObject>> shown;
    for (const QPointer<QObject> &object : all) {
        if (object && isShown(object))
            shown.append(object);
    }
    return shown;
}

void AppRunTest::close(QObject *popup)
{
    QPointer<QObject> guard(popup);
    const QString name = describe(popup);
    QMetaObject::invokeMethod(popup, "close");
    waitFor([&] { return !guard || !guard->property("visible").toBool(); },
            QStringLiteral("%1 did not close").arg(name));
}

bool AppRunTest::openAndClose(QObject *popup)
{
    QPointer<QObject> guard(popup);
    const QString name = describe(popup);
    m_visited.insert(popup);
    QMetaObject::invokeMethod(popup, "open");
    const bool opened = waitFor([&] { return !guard || isShown(guard); },
                                QStringLiteral("%1 did not open").arg(name));
    settle();
    if (guard)
        close(guard);
    settle();
    return opened;
}

void AppRunTest::closeEveryShownPopup()
{
    const QList<QPointer<QObject>> shown = shownOpenables();
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        if (*it)
            close(*it);
    }
}

// Every popup and dialog the screen holds now, each opened and closed on its own.
void AppRunTest::openEveryPopup(QObject *root)
{
    for (const QPointer<QObject> &popup : openables(root)) {
        if (popup && !isShown(popup))
            openAndClose(popup);
    }
}

// A click that must open a popup or dialog (a picker behind a field, a question); what it
// opened is closed again.
void AppRunTest::clickOpensPopup(const QString &objectName, QObject *from)
{
    const QList<QPointer<QObject>> before = shownOpenables();
    if (!click(objectName, from))
        return;
    QList<QPointer<QObject>> opened;
    const bool any = waitFor([&] {
        opened.clear();
        for (const QPointer<QObject> &popup : shownOpenables()) {
            if (!before.contains(popup))
                opened.append(popup);
        }
        return !opened.isEmpty();
    }, QStringLiteral("clicking \"%1\" on %2 opened nothing").arg(objectName, describe(from ? from : currentPage())));
    if (!any)
        return;
    settle();
    for (auto it = opened.crbegin(); it != opened.crend(); ++it) {
        m_visited.insert(*it);
        if (*it)
            close(*it);
    }
    settle();
}

void AppRunTest::openFirstRecord(const QString &pageName)
{
    QQuickItem *list = nullptr;
    if (!waitFor([&] { list = find(QStringLiteral("recordList")); return list && list->property("count").toInt() > 0; },
                 QStringLiteral("the saved record is not listed")))
        return;
    settle();
    QQuickItem *card = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, 0));
    if (!card) {
        problem(QStringLiteral("the first card is not built"));
        return;
    }
    clickItem(card);
    showsPage(pageName);
}

void AppRunTest::startUp()
{
    // The first frame, and the Mine tab, which is built in the background after it.
    QTRY_VERIFY(m_frames > 0);
    QTRY_VERIFY(m_window->findChild<QQuickItem *>(QStringLiteral("minePage")));
    settle();
}

void AppRunTest::tabs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("hasFilter");
    QTest::newRow("LiuYao") << 0 << "liuyaoListPage" << true;
    QTest::newRow("BaZi") << 1 << "baziListPage" << true;
    QTest::newRow("QiMen") << 2 << "qimenListPage" << true;
    QTest::newRow("Mine") << 3 << "minePage" << false;
}

void AppRunTest::tabs()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(bool, hasFilter);
    selectTab(index);
    QCOMPARE(currentPage()->objectName(), page);
    openEveryPopup(currentPage());
    if (hasFilter) {
        // The filter drawer is built on its first opening; its two range pickers open from
        // its fields.
        clickOpensPopup(QStringLiteral("filterButton"));
        QObject *drawer = currentPage()->property("filterDrawer").value<QObject *>();
        if (!drawer) {
            problem(QStringLiteral("the filter button built no filter drawer"));
        } else {
            QMetaObject::invokeMethod(drawer, "open");
            if (waitFor([&] { return isShown(drawer); }, QStringLiteral("the filter drawer did not open"))) {
                settle();
                clickOpensPopup(QStringLiteral("dateRangeButton"), drawer);
                clickOpensPopup(QStringLiteral("createdAtRangeButton"), drawer);
            }
            closeEveryShownPopup();
            openEveryPopup(currentPage());
        }
    } else {
        // The Mine tab's file dialogs open from its rows.
        clickOpensPopup(QStringLiteral("backupRow"));
        clickOpensPopup(QStringLiteral("restoreRow"));
    }
}

// The narrow layout's drawer and the rail, then the window as it was.
void AppRunTest::narrowLayouts()
{
    m_window->resize(500, 720);
    settle();
    clickOpensPopup(QStringLiteral("menuButton"), navigation());
    m_window->resize(700, 720);
    settle();
    m_window->resize(1100, 720);
    settle();
}

void AppRunTest::liuyaoScreens()
{
    selectTab(0);
    click(QStringLiteral("addButton"));
    if (!showsPage(QStringLiteral("liuyaoPage")))
        return;
    openEveryPopup(currentPage());
    clickOpensPopup(QStringLiteral("dateButton"));
    clickOpensPopup(QStringLiteral("timeButton"));
    // The chart, the question before it is dropped, then saved and opened from its card.
    click(QStringLiteral("startButton"));
    waitFor([&] { return find(QStringLiteral("liuyaoPanel")) != nullptr; }, QStringLiteral("no LiuYao chart"));
    settle();
    openEveryPopup(currentPage());
    clickOpensPopup(QStringLiteral("pageBack"));
    typeInto(QStringLiteral("questionField"), QStringLiteral("run"));
    click(QStringLiteral("saveAction"));
    waitFor([&] { return depth() == 1; }, QStringLiteral("saving did not close the chart"));
    settle();
    openFirstRecord(QStringLiteral("liuyaoPage"));
    openEveryPopup(currentPage());
    clickOpensPopup(QStringLiteral("deleteButton"));
}

void AppRunTest::baziScreens()
{
    selectTab(1);
    click(QStringLiteral("addButton"));
    if (!showsPage(QStringLiteral("baziPage")))
        return;
    openEveryPopup(currentPage());
    clickOpensPopup(QStringLiteral("dateButton"));
    // The region picker opens from the place field of a true-solar-time chart.
    click(QStringLiteral("solarSwitch"));
    clickOpensPopup(QStringLiteral("regionButton"));
    click(QStringLiteral("solarSwitch"));
    typeInto(QStringLiteral("nameField"), QStringLiteral("Run"));
    click(QStringLiteral("startButton"));
    waitFor([&] { return find(QStringLiteral("baziPanel")) != nullptr; }, QStringLiteral("no BaZi chart"));
    settle();
    openEveryPopup(currentPage());
    clickOpensPopup(QStringLiteral("birthLine"));
    clickOpensPopup(QStringLiteral("pageBack"));
    click(QStringLiteral("saveAction"));
    waitFor([&] { return depth() == 1; }, QStringLiteral("saving did not close the chart"));
    settle();
    openFirstRecord(QStringLiteral("baziPage"));
    openEveryPopup(currentPage());
    clickOpensPopup(QStringLiteral("deleteButton"));
}

// 四柱反查 from the BaZi list, and a span of it opened as a new chart's form.
void AppRunTest::baziFindScreen()
{
    selectTab(1);
    click(QStringLiteral("findButton"));
    if (!showsPage(QStringLiteral("baziFindPage")))
        return;
    openEveryPopup(currentPage());
    waitFor([&] { return find(QStringLiteral("spanRow0")) != nullptr; }, QStringLiteral("no span found"));
    click(QStringLiteral("spanRow0"));
    if (showsPage(QStringLiteral("baziPage")))
        openEveryPopup(currentPage());
}

void AppRunTest::qimenScreens()
{
    selectTab(2);
    click(QStringLiteral("addButton"));
    if (!showsPage(QStringLiteral("qimenPage")))
        return;
    openEveryPopup(currentPage());
    // The picker is built on its first use.
    clickOpensPopup(QStringLiteral("dateButton"));
    clickOpensPopup(QStringLiteral("timeButton"));
    // A random moment, so the chart shows its fields too.
    click(QStringLiteral("dice"));
    waitFor([&] { QQuickItem *text = find(QStringLiteral("randomText")); return text && !text->property("text").toString().isEmpty(); },
            QStringLiteral("the die set no random moment"));
    click(QStringLiteral("startButton"));
    waitFor([&] { return find(QStringLiteral("qimenPanel")) != nullptr; }, QStringLiteral("no QiMen chart"));
    settle();
    openEveryPopup(currentPage());
    for (const char *field : {"dateText", "timeText", "randomDateText", "randomTimeText"})
        clickOpensPopup(QString::fromLatin1(field));
    clickOpensPopup(QStringLiteral("pageBack"));
    typeInto(QStringLiteral("questionField"), QStringLiteral("run"));
    click(QStringLiteral("saveAction"));
    waitFor([&] { return depth() == 1; }, QStringLiteral("saving did not close the chart"));
    settle();
    openFirstRecord(QStringLiteral("qimenPage"));
    // The delete question is built on its first use.
    clickOpensPopup(QStringLiteral("deleteButton"));
    openEveryPopup(currentPage());
}

void AppRunTest::mineScreens_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("opens");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("SettingsPage") << QStringList{"settingsButton"} << "settingsPage" << QStringList{} << false;
    QTest::newRow("ExcelImportPage") << QStringList{"excelRow"} << "excelImportPage"
                                     << QStringList{"templateButton", "importButton", "clearButton0", "clearButton1", "clearButton2"}
                                     << false;
    QTest::newRow("FullscreenImagePage") << QStringList{"qrRow"} << "fullscreenImagePage"
                                         << QStringList{"saveImageButton"} << false;
    QTest::newRow("SignInPage") << QStringList{"accountRow"} << "signInPage" << QStringList{"forgotButton"} << false;
    QTest::newRow("SignUpPage") << QStringList{"accountRow", "signUpButton"} << "signUpPage" << QStringList{} << false;
    QTest::newRow("UserSettingsPage") << QStringList{"accountRow"} << "userSettingsPage"
                                      << QStringList{"passwordEntry", "verifyEntry", "emailEntry", "deleteEntry", "signOutButton"}
                                      << true;
}

void AppRunTest::mineScreens()
{
    QFETCH(QStringList, path);
    QFETCH(QString, page);
    QFETCH(QStringList, opens);
    QFETCH(bool, signedIn);
    selectTab(3);
    QQuickItem *accountRow = find(QStringLiteral("accountRow"));
    QVERIFY(accountRow);
    const QVariant ownAuth = QVariant::fromValue<QObject *>(appContainer()->auth());
    accountRow->setProperty("auth", signedIn ? m_helper->property("account") : ownAuth);
    auto restore = qScopeGuard([&] { accountRow->setProperty("auth", ownAuth); });
    for (const QString &step : path) {
        const int before = depth();
        if (!click(step))
            return;
        waitFor([&] { return depth() > before && !stack()->property("busy").toBool(); },
                QStringLiteral("clicking \"%1\" showed no page").arg(step));
        settle();
    }
    if (showsPage(page)) {
        openEveryPopup(currentPage());
        for (const QString &opener : opens)
            clickOpensPopup(opener);
    }
}

// Whatever no screen above reached (the window's own popups, one added to a screen in a
// way the steps above do not show), opened from the navigation.
void AppRunTest::everyOtherPopup()
{
    for (const QPointer<QObject> &popup : openables(m_window)) {
        if (popup && !m_visited.contains(popup) && !isShown(popup))
            openAndClose(popup);
    }    qInfo("%lld popups and dialogs opened and closed in all", qint64(m_visited.size()));
}

int main(int argc, char *argv[])
{
    // As the launcher: the messages of the earliest start-up are collected too.
    installCollector();
    tessory::startWarmUp();
    QGuiApplication::setApplicationName(QStringLiteral("Tessory"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tessory"));
    QGuiApplication app(argc, argv);
    AppRunTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_run.moc"
