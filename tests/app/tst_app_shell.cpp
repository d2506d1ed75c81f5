#include "main.h"
#include "main/analytics.h"
#include "providers/app_version.h"
#include "providers/app_container.h"

#include <QFontInfo>
#include <QRawFont>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class AppShellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_documents.isValid());
        appContainer()->setDocumentsDirectory(m_documents.path());
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three-part version") << "1.4.0" << "27" << "1.4.0(27)";
        QTest::newRow("small build") << "2.0.1" << "5" << "2.0.1(5)";
    }

    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, expected);
        QCOMPARE(formatAppVersion(version, build), expected);
    }

    void analyticsSendsNothing()
    {
        const AnalyticsConfig config = analyticsConfig();
        QCOMPARE(config.logLevel, QStringLiteral("none"));
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z0-9]{10}$")).match(config.projectId).hasMatch());
    }

    // QML reaches the one container of the process, not a second one of its own: state
    // set from C++ is what a screen reads.
    void qmlSeesTheProcessContainer()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport App\nQtObject { readonly property var container: AppContainer }",
                          QUrl(QStringLiteral("qrc:/container-test.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("container").value<QObject *>(), static_cast<QObject *>(appContainer()));
    }

    // Loads the whole application the way the launcher does and fails when the
    // navigation was not created.
    void startsWithNavigation()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = tessory::appMain(engine);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Tessory"));
        // The Mine tab is not part of the first screen: it is built after the first frame.
        QVERIFY(!window->findChild<QQuickItem *>(QStringLiteral("minePage")));
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *pages = window->findChild<QQuickItem *>(QStringLiteral("pages"));
        QVERIFY(pages);
        QCOMPARE(pages->childItems().size(), 4);
        QCOMPARE(pages->property("currentIndex").toInt(), 0);
        QVERIFY(window->findChild<QQuickItem *>(QStringLiteral("baziListPage")));
        // ... and then without being opened, so the tab is ready when it is.
        QTRY_VERIFY(window->findChild<QQuickItem *>(QStringLiteral("minePage")));
        QCOMPARE(pages->property("currentIndex").toInt(), 0);
    }

    // Every icon name has its glyph in the app's own icon face, and the family name reaches
    // that face rather than a fallback.
    void iconFontHasEveryIcon()
    {
        tessory::prepareApplication();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport App\n"
                          "QtObject { readonly property var codes: Icons.codes; readonly property string family: Icons.family }",
                          QUrl(QStringLiteral("qrc:/icons-test.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        const QString family = object->property("family").toString();
        const QFont font(family, 24);
        QCOMPARE(QFontInfo(font).family(), family);
        // The face itself, not the fallbacks QFontMetrics::inFont would also ask.
        const QRawFont face = QRawFont::fromFont(font);
        QCOMPARE(face.familyName(), family);
        const QVariantMap codes = object->property("codes").toMap();
        QVERIFY(!codes.isEmpty());
        for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
            const QString glyph = it.value().toString();
            QCOMPARE(glyph.size(), 1);
            QVERIFY2(face.supportsCharacter(glyph.at(0)),
                     qPrintable(it.key() + QStringLiteral(" has no glyph: run tools/icons/make_icon_font.py")));
        }
    }

    // A press on bare background takes the focus from a text field; a press on the
    // field itself keeps it.
    void tapOutsideReleasesFocus()
    {
        tessory::prepareApplication();
        QQmlApplicationEngine engine;
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            ApplicationWindow {
                width: 400; height: 300; visible: true
                TextField { objectName: "field"; x: 10; y: 10; width: 200 }
                Button { objectName: "button"; x: 10; y: 100; text: "ok" }
            }
        )");
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        extern void installFocusRelease(QQuickWindow *);
        installFocusRelease(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *field = window->findChild<QQuickItem *>(QStringLiteral("field"));
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(50, 25));
        QVERIFY(field->hasActiveFocus());
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 250));
        QVERIFY(!field->hasActiveFocus());
    }

private:
    QTemporaryDir m_documents;
};

QTEST_MAIN(AppShellTest)
#include "tst_app_shell.moc"
