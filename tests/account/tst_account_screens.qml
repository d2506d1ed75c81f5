import QtQuick
import QtQuick.Controls
import QtTest
import App
import "../qml/find_item.js" as Find

// The account screens on the whole app, against a real PocketBase: sign-up (filter, checks,
// taken name and e-mail), sign-in by name and by e-mail, wrong password, password reset,
// the account screen's requests, sign-out with and without clearing the local records,
// account deletion, a backend that does not answer, and no secret in the log.
TestCase {
    id: road
    name: "AccountScreens"
    when: windowShown
    width: 1100
    height: 900

    property var app: null
    readonly property string password: "Secret-pass-9"

    Component {
        id: appComponent
        MyApp { width: 1100; height: 900 }
    }
    // Stands in for the Mine tab: the account row on a page of the app's stack.
    Component {
        id: mineStandIn
        Page {
            objectName: "mineStandIn"
            AccountRow { y: 24 }
        }
    }

    function find(objectName, from) { return Find.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function topPage() { return Router.stack.currentItem }
    function waitTop(objectName) {
        tryVerify(() => topPage() !== null && topPage().objectName === objectName && !Router.stack.busy, 5000,
                  "the screen on top is " + objectName)
        return topPage()
    }
    function dialog(page, objectName) { return findChild(page, objectName) }
    function inDialog(popup, objectName) {
        return find(objectName, popup.contentItem) || find(objectName, popup.footer)
    }
    function message() { return Messages.current }

    SignalSpy {
        id: presented
        target: Messages
        signalName: "presented"
    }

    // Back to the stand-in Mine page, signed out, without a message or a dialog on screen.
    function home() {
        if (Router.stack.depth > 2)
            Router.stack.pop(Router.stack.get(1), StackView.Immediate)
        waitTop("mineStandIn")
        if (AppContainer.auth.signedIn)
            AppContainer.auth.signOut()
        Messages.clearAll()
    }

    function typeInto(formField, text) {
        formField.controller.text = ""
        mouseClick(formField.field)
        for (const c of text)
            keyClick(c)
    }

    // Request helpers that go around the screens, for setting the stage.
    function makeUser(name, email) {
        let outcome = null
        AppContainer.auth.signUpFor(email, road.password, name, (success, message) => outcome = { success, message })
        tryVerify(() => outcome !== null, 15000)
        verify(outcome.success, "sign-up of " + name + ": " + outcome.message)
    }
    function attemptSignIn(identity) {
        let outcome = null
        AppContainer.auth.loginFor(identity, road.password, (success, message) => outcome = { success, message })
        tryVerify(() => outcome !== null, 15000)
        return outcome
    }
    function signIn(identity) {
        const outcome = attemptSignIn(identity)
        verify(outcome.success, "sign-in of " + identity + ": " + outcome.message)
        verify(AppContainer.auth.signedIn)
    }
    function mailsTo(address) {
        return pbServer.output().split("\n").filter(line => line.indexOf("MAILSINK to=" + address + " ") >= 0)
    }

    function openSignIn() {
        home()
        mouseClick(find("accountRow"))
        return waitTop("signInPage")
    }
    function openSignUp() {
        const signInPage = openSignIn()
        mouseClick(find("signUpButton", signInPage))
        return waitTop("signUpPage")
    }
    function openSettings(identity) {
        home()
        signIn(identity)
        const row = find("accountRow")
        mouseClick(row)
        return waitTop("userSettingsPage")
    }
    function entry(page, objectName) { return find(objectName, page) }
    function entryText(page, objectName, part) { return find(part, entry(page, objectName)).text }

    function initTestCase() {
        compare(pbServer.error(), "", "the test server runs")
        appLog.start()
        app = appComponent.createObject(null)
        verify(app)
        app.show()
        tryVerify(() => app.visible)
        Router.push(mineStandIn)
        waitTop("mineStandIn")
        // The persisted sign-in has been read (there is none in this fresh keyring).
        tryCompare(find("accountRow"), "title", "登录")
    }

    // Each test signs in a few times from 127.0.0.1; it starts with no count there.
    function init() {
        Messages.clearAll()
        if (pbServer.running())
            verify(pbServer.forgetRateLimits(), "the server forgets the request counts")
    }

    function test_01_signedOutRowLeadsToSignIn() {
        home()
        const row = find("accountRow")
        compare(row.title, "登录")
        compare(row.subtitle, "登录后数据将自动同步到云端")
        compare(row.iconName, "cloud_sync")
        mouseClick(row)
        const page = waitTop("signInPage")
        compare(find("pageTitle", page).text, "登录")
        compare(find("loginNameField", page).labelText, "登录名")
        compare(find("loginNameField", page).hintText, "用户名或邮箱")
        compare(find("passwordField", page).labelText, "密码")
        compare(find("passwordField", page).hintText, "长度不少于8位")
        // Esc and Alt+Left go back.
        keyClick(Qt.Key_Escape)
        waitTop("mineStandIn")
        mouseClick(row)
        waitTop("signInPage")
        keyClick(Qt.Key_Left, Qt.AltModifier)
        waitTop("mineStandIn")
    }

    function test_02_passwordShowsAndHides() {
        const page = openSignIn()
        const field = find("passwordField", page)
        const eye = find("eyeButton", field)
        typeInto(field, "abc12345")
        compare(field.field.echoMode, TextInput.Password)
        compare(eye.text, Icons.glyph("visibility"))
        mouseClick(eye)
        compare(field.field.echoMode, TextInput.Normal)
        compare(eye.text, Icons.glyph("visibility_off"))
        compare(field.field.text, "abc12345")
        mouseClick(eye)
        compare(field.field.echoMode, TextInput.Password)
    }

    function test_03_signInChecksTheForm_data() {
        return [
            { tag: "short name", name: "ab", password: "abcdefgh", nameError: "登录名不能少于3位", passwordError: "" },
            { tag: "short password", name: "abc", password: "1234567", nameError: "", passwordError: "密码不能少于8位" },
            { tag: "both empty", name: "", password: "", nameError: "登录名不能少于3位", passwordError: "密码不能少于8位" },
        ]
    }
    function test_03_signInChecksTheForm(data) {
        const page = openSignIn()
        const before = pbServer.output().length
        typeInto(find("loginNameField", page), data.name)
        typeInto(find("passwordField", page), data.password)
        keyClick(Qt.Key_Return)
        compare(find("loginNameField", page).errorText, data.nameError)
        compare(find("passwordField", page).errorText, data.passwordError)
        // The first refused field takes the keyboard focus.
        verify(find(data.nameError ? "loginNameField" : "passwordField", page).field.activeFocus)
        compare(page.busy, false)
        // A form that passes sets busy at once and asks the server later: one event-loop
        // turn on, still not busy, nothing went out.
        wait(0)
        compare(page.busy, false)
        compare(topPage(), page)
        verify(!AppContainer.auth.signedIn)
        // A refused form sends nothing: the server printed nothing new.
        compare(pbServer.output().length, before)
    }

    function test_04_userNameFilter_data() {
        return [
            { tag: "letters digits underscore dot", typed: "a_b.9", kept: "a_b.9" },
            { tag: "a dash empties the field", typed: "ab-", kept: "" },
            { tag: "a leading dot is refused", typed: ".ab", kept: "ab" },
            { tag: "a space empties the field", typed: "ab c", kept: "c" },
            { tag: "at sign", typed: "me@x", kept: "x" },
        ]
    }
    function test_04_userNameFilter(data) {
        const page = openSignUp()
        const field = find("userNameField", page)
        typeInto(field, data.typed)
        compare(field.field.text, data.kept)
        compare(field.controller.text, data.kept)
    }

    function test_05_signUpChecksTheForm_data() {
        return [
            { tag: "all empty", name: "", email: "", password: "",
              errors: ["用户名不能少于3位", "邮箱不能为空", "密码不能少于8位"] },
            { tag: "bad e-mail", name: "abc", email: "abc@example", password: "abcdefgh",
              errors: ["", "邮箱格式不正确", ""] },
            { tag: "short name and password", name: "ab", email: "ab@example.com", password: "abcdefg",
              errors: ["用户名不能少于3位", "", "密码不能少于8位"] },
        ]
    }
    function test_05_signUpChecksTheForm(data) {
        const page = openSignUp()
        typeInto(find("userNameField", page), data.name)
        typeInto(find("emailField", page), data.email)
        typeInto(find("passwordField", page), data.password)
        mouseClick(find("signUpButton", page))
        compare([find("userNameField", page).errorText, find("emailField", page).errorText,
                 find("passwordField", page).errorText], data.errors)
        const firstRefused = ["userNameField", "emailField", "passwordField"][data.errors.findIndex(e => e !== "")]
        verify(find(firstRefused, page).field.activeFocus)
        compare(page.busy, false)
        compare(topPage(), page)
    }

    function test_06_signUpCreatesTheAccount() {
        const page = openSignUp()
        compare(find("pageTitle", page).text, "注册")
        typeInto(find("userNameField", page), "alice")
        typeInto(find("emailField", page), "alice@example.com")
        typeInto(find("passwordField", page), road.password)
        // Enter in a field sends the form.
        keyClick(Qt.Key_Return)
        tryCompare(Messages, "current", "注册成功，请前往登录", 15000)
        waitTop("signInPage")
        verify(!AppContainer.auth.signedIn, "signing up does not sign in")
        tryVerify(() => mailsTo("alice@example.com").length === 1, 10000, "the verification mail went out")
        makeUser("bob", "bob@example.com")
    }

    function test_07_signUpWithTakenNameOrEmail_data() {
        return [
            { tag: "taken name", name: "alice", email: "other@example.com", expected: "用户名已被占用，如已注册请直接登录" },
            { tag: "taken name in capitals", name: "ALICE", email: "other@example.com", expected: "用户名已被占用，如已注册请直接登录" },
            { tag: "taken e-mail", name: "alice2", email: "alice@example.com", expected: "邮箱已被占用，如已注册请直接登录" },
            { tag: "taken name and e-mail", name: "alice", email: "bob@example.com", expected: "用户名已被占用，如已注册请直接登录" },
        ]
    }
    function test_07_signUpWithTakenNameOrEmail(data) {
        const page = openSignUp()
        typeInto(find("userNameField", page), data.name)
        typeInto(find("emailField", page), data.email)
        typeInto(find("passwordField", page), road.password)
        mouseClick(find("signUpButton", page))
        tryCompare(Messages, "current", data.expected, 15000)
        compare(topPage(), page, "the screen stays")
        tryCompare(page, "busy", false)
    }

    function test_08_signInFailsWithTheBackendsReason_data() {
        return [
            { tag: "wrong password", identity: "alice", password: "wrong-pass-1" },
            { tag: "no such account", identity: "nobody", password: road.password },
        ]
    }
    function test_08_signInFailsWithTheBackendsReason(data) {
        const page = openSignIn()
        typeInto(find("loginNameField", page), data.identity)
        typeInto(find("passwordField", page), data.password)
        mouseClick(find("signInButton", page))
        verify(page.busy, "the button is busy while the request runs")
        compare(find("signInButton", page).enabled, false)
        tryCompare(Messages, "current", "登录名或密码错误", 15000)
        tryCompare(page, "busy", false)
        compare(topPage(), page)
        verify(!AppContainer.auth.signedIn)
    }

    // Ten sign-ins a minute from one address: the eleventh is refused, the right password
    // after it too, and the screen says why.
    function test_08b_tooManySignIns() {
        const page = openSignIn()
        for (let i = 1; i <= 10; ++i) {
            let outcome = null
            AppContainer.auth.loginFor("alice", "wrong-pass-" + i, (success, message) => outcome = { success, message })
            tryVerify(() => outcome !== null, 15000)
            compare(outcome.message, "登录名或密码错误", "attempt " + i)
        }
        for (const password of ["wrong-pass-11", road.password]) {
            Messages.clearAll()
            typeInto(find("loginNameField", page), "alice")
            typeInto(find("passwordField", page), password)
            keyClick(Qt.Key_Return)
            tryCompare(Messages, "current", "尝试次数过多，请稍后再试", 15000)
            tryCompare(page, "busy", false)
            compare(topPage(), page)
            verify(!AppContainer.auth.signedIn)
        }
        compare(appLog.linesContaining("login error: status 429").length, 2)
    }

    function test_09_signInByNameOrEmail_data() {
        return [
            { tag: "by name", identity: "alice" },
            { tag: "by name in capitals", identity: "Alice" },
            { tag: "by e-mail", identity: "alice@example.com" },
        ]
    }
    function test_09_signInByNameOrEmail(data) {
        const page = openSignIn()
        typeInto(find("loginNameField", page), data.identity)
        typeInto(find("passwordField", page), road.password)
        keyClick(Qt.Key_Return)
        waitTop("mineStandIn")
        verify(AppContainer.auth.signedIn)
        const row = find("accountRow")
        compare(row.title, "alice")
        compare(row.subtitle, "数据已安全同步至云端")
        compare(row.iconName, "sync")
    }

    function test_10_passwordResetFromSignIn() {
        const page = openSignIn()
        mouseClick(find("forgotButton", page))
        const popup = dialog(page, "resetDialog")
        tryCompare(popup, "opened", true)
        compare(popup.title, "重置密码")
        const field = inDialog(popup, "resetEmailField")
        compare(field.hintText, "输入注册邮箱")
        // A wrong address keeps the dialog open with its message.
        typeInto(field, "alice@example")
        mouseClick(inDialog(popup, "confirmButton"))
        compare(field.errorText, "请输入正确的邮箱地址")
        compare(popup.busy, false)
        verify(popup.opened)
        // "取消" closes it and sends nothing.
        mouseClick(inDialog(popup, "cancelButton"))
        tryCompare(popup, "visible", false)
        compare(message(), "")

        const mailsBefore = mailsTo("alice@example.com").length
        mouseClick(find("forgotButton", page))
        tryCompare(popup, "opened", true)
        compare(field.controller.text, "", "the dialog opens empty")
        typeInto(field, "alice@example.com")
        keyClick(Qt.Key_Return)
        compare(popup.busy, true)
        verify(!inDialog(popup, "confirmButton").enabled && !inDialog(popup, "cancelButton").enabled)
        tryCompare(popup, "visible", false)
        tryCompare(Messages, "current", "已发送重置密码邮件至您的邮箱", 15000)
        tryVerify(() => mailsTo("alice@example.com").length === mailsBefore + 1, 10000)
        compare(topPage(), page, "the sign-in screen stays")
    }

    function test_11_accountScreenShowsTheUser() {
        const page = openSettings("bob")
        compare(find("pageTitle", page).text, "用户设置")
        compare(entryText(page, "usernameEntry", "entryTitle"), "用户名")
        compare(entryText(page, "usernameEntry", "entrySubtitle"), "bob")
        compare(entry(page, "usernameEntry").trailing, "")
        compare(entryText(page, "emailEntry", "entrySubtitle"), "bob@example.com")
        verify(entry(page, "verifyEntry") !== null, "an unverified address offers verification")
        compare(entry(page, "deleteEntry").danger, true)
        // Every dialog's "取消" leaves the screen open and sends nothing.
        const before = pbServer.output().length
        const dialogs = ["passwordDialog", "verifyDialog", "emailDialog", "deleteDialog", "signOutDialog"]
        for (const name of ["passwordEntry", "verifyEntry", "emailEntry", "deleteEntry", "signOutButton"]) {
            mouseClick(find(name, page))
            let popup = null
            tryVerify(() => (popup = dialogs.map(n => dialog(page, n)).find(p => p.opened)) !== undefined,
                      3000, name + " opens its dialog")
            mouseClick(inDialog(popup, "cancelButton"))
            tryCompare(popup, "visible", false)
        }
        compare(topPage(), page)
        verify(AppContainer.auth.signedIn)
        compare(pbServer.output().length, before)
    }

    function test_12_accountRequests() {
        // An account made elsewhere has had no mail yet (the backend holds back a repeated
        // verification or reset mail for a while).
        verify(pbServer.createUser("dave", "dave@example.com", road.password))
        const page = openSettings("dave")
        // Password change: the reset mail to the user's own address.
        let mails = mailsTo("dave@example.com").length
        mouseClick(find("passwordEntry", page))
        let popup = dialog(page, "passwordDialog")
        tryCompare(popup, "opened", true)
        compare(inDialog(popup, "dialogText").text, "将发送密码重置邮件至您登录邮箱进行重置操作")
        mouseClick(inDialog(popup, "confirmButton"))
        tryCompare(Messages, "current", "已发送重置密码邮件至您的邮箱，请进入邮箱进行后续操作", 15000)
        tryCompare(popup, "visible", false)
        tryVerify(() => mailsTo("dave@example.com").length === mails + 1, 10000)

        // Verification: the mail goes out and no message follows.
        Messages.clearAll()
        mails = mailsTo("dave@example.com").length
        mouseClick(find("verifyEntry", page))
        popup = dialog(page, "verifyDialog")
        tryCompare(popup, "opened", true)
        compare(popup.title, "发送验证邮件")
        compare(inDialog(popup, "dialogText").text, "将发送验证邮件至dave@example.com，请进入邮箱进行后续操作")
        mouseClick(inDialog(popup, "confirmButton"))
        tryCompare(popup, "visible", false)
        tryVerify(() => mailsTo("dave@example.com").length === mails + 1, 10000)
        compare(message(), "")

        // E-mail change: a wrong address is refused in the dialog, a right one mails the new address.
        mouseClick(find("emailEntry", page))
        popup = dialog(page, "emailDialog")
        tryCompare(popup, "opened", true)
        const field = inDialog(popup, "newEmailField")
        compare(field.hintText, "输入新邮箱地址")
        typeInto(field, "dave.new@example")
        keyClick(Qt.Key_Return)
        compare(field.errorText, "请输入正确的邮箱地址")
        verify(popup.opened)
        typeInto(field, "dave.new@example.com")
        keyClick(Qt.Key_Return)
        tryCompare(popup, "visible", false)
        tryCompare(Messages, "current", "已发送验证邮件至您的新邮箱，请进入邮箱进行后续操作", 15000)
        tryVerify(() => mailsTo("dave.new@example.com").length === 1, 10000)
        compare(entryText(page, "emailEntry", "entrySubtitle"), "dave@example.com",
                "the old address shows until the next sign-in")

        // A taken address is refused by the backend, said in Chinese.
        Messages.clearAll()
        mouseClick(find("emailEntry", page))
        tryCompare(popup, "opened", true)
        typeInto(field, "alice@example.com")
        keyClick(Qt.Key_Return)
        tryCompare(Messages, "current", "新邮箱不可用或已被占用", 15000)
        compare(topPage(), page)
    }

    function addLocalRecord(question) {
        const draft = AppContainer.qimenCreate
        draft.reset()
        draft.setDate(ChineseCalendar.makeDateTime(2024, 5, 1, 12, 30))
        draft.setQuestion(question)
        const before = AppContainer.qimenCount
        AppContainer.qimenList.add(draft.draft)
        draft.reset()
        tryCompare(AppContainer, "qimenCount", before + 1, 10000)
    }

    function test_13_signOut_data() {
        return [
            { tag: "keeping the local records", tick: false },
            { tag: "clearing the local records", tick: true },
        ]
    }
    function test_13_signOut(data) {
        const page = openSettings("alice")
        addLocalRecord("签出" + data.tag)
        const count = AppContainer.qimenCount
        mouseClick(find("signOutButton", page))
        const popup = dialog(page, "signOutDialog")
        tryCompare(popup, "opened", true)
        compare(popup.title, "退出登录？")
        compare(inDialog(popup, "dialogText").text, "退出登录后数据仍将保存在云端")
        compare(inDialog(popup, "confirmButton").text, "确定")
        const box = inDialog(popup, "clearLocalData")
        compare(box.value, false, "the box starts cleared")
        if (data.tick)
            mouseClick(find("box", box))
        compare(box.value, data.tick)
        mouseClick(inDialog(popup, "confirmButton"))
        waitTop("mineStandIn")
        verify(!AppContainer.auth.signedIn)
        compare(find("accountRow").title, "登录")
        if (data.tick) {
            tryCompare(AppContainer, "qimenCount", 0, 10000)
            tryCompare(AppContainer, "baziCount", 0)
            tryCompare(AppContainer, "liuyaoCount", 0)
        } else {
            // Store writes run in order: a clearing issued by the sign-out would land before
            // this record, which would then be the only one.
            addLocalRecord("签出之后" + data.tag)
            compare(AppContainer.qimenCount, count + 1)
        }
    }

    function test_14_deleteAccount() {
        home()
        makeUser("carol", "carol@example.com")
        const page = openSettings("carol")
        addLocalRecord("删除账号前")
        const count = AppContainer.qimenCount
        mouseClick(find("deleteEntry", page))
        const popup = dialog(page, "deleteDialog")
        tryCompare(popup, "opened", true)
        compare(popup.title, "删除账号！")
        compare(inDialog(popup, "dialogText").text,
                "删除账号将同时删除您的所有云端数据！此操作不可逆，请谨慎操作，确认删除账号？")
        mouseClick(inDialog(popup, "confirmButton"))
        waitTop("mineStandIn")
        verify(!AppContainer.auth.signedIn)
        compare(AppContainer.qimenCount, count, "local records stay")
        // The account is gone: signing in as carol fails once the deletion has arrived.
        let outcome = attemptSignIn("carol")
        for (let i = 0; i < 20 && outcome.success; ++i) {
            AppContainer.auth.signOut()
            wait(250)
            outcome = attemptSignIn("carol")
        }
        compare(outcome.success, false)
        compare(outcome.message, "登录名或密码错误")
    }

    function test_15_noSecretInTheLog() {
        verify(appLog.lineCount() > 0, "the log was captured")
        compare(appLog.linesContaining(road.password), [])
        // Nor the e-mail address of any account used above.
        compare(appLog.linesContaining("@example.com"), [])
        // Every PocketBase token begins with the base64 of {"alg":
        compare(appLog.linesContaining("eyJhbGciOi"), [])
        verify(appLog.linesContaining("auth changed:").length > 0, "sign-ins were logged")
    }

    // A deletion the backend never confirmed must not look done: the user stays signed in, on
    // the account screen, with the reason in the dialog.
    function test_15b_deletionThatFailsKeepsTheAccount() {
        home()
        makeUser("erin", "erin@example.com")
        const page = openSettings("erin")
        pbServer.stop()
        mouseClick(find("deleteEntry", page))
        const popup = dialog(page, "deleteDialog")
        tryCompare(popup, "opened", true)
        mouseClick(inDialog(popup, "confirmButton"))
        const reason = "账号删除失败: 无法连接服务器，请检查网络后重试"
        tryVerify(() => {
            const error = inDialog(popup, "dialogError")
            return error !== null && error.text === reason
        }, 20000, "the dialog says why")
        compare(popup.busy, false)
        compare(popup.opened, true)
        verify(AppContainer.auth.signedIn)
        compare(topPage(), page)
        mouseClick(inDialog(popup, "cancelButton"))
        tryCompare(popup, "visible", false)
        home()
    }

    function test_16_backendThatDoesNotAnswer() {
        pbServer.stop()
        let page = openSignIn()
        typeInto(find("loginNameField", page), "alice")
        typeInto(find("passwordField", page), road.password)
        keyClick(Qt.Key_Return)
        tryCompare(Messages, "current", "登录失败", 20000)
        tryCompare(page, "busy", false)
        compare(topPage(), page)

        Messages.clearAll()
        mouseClick(find("forgotButton", page))
        const popup = dialog(page, "resetDialog")
        tryCompare(popup, "opened", true)
        typeInto(inDialog(popup, "resetEmailField"), "alice@example.com")
        keyClick(Qt.Key_Return)
        tryCompare(Messages, "current", "处理失败: 无法连接服务器，请检查网络后重试", 20000)
        const shown = presented.signalArguments.map(args => args[0])
        compare(shown.slice(-2), ["正在处理...", "处理失败: 无法连接服务器，请检查网络后重试"])
    }
}
