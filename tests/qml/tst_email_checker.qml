import QtQuick
import QtTest
import App

// The e-mail check of the account screens: a local part of the allowed characters, "@",
// letters or digits, ".", letters; anything may follow.
TestCase {
    name: "EmailChecker"

    function test_isValidEmail_data() {
        return [
            { tag: "shortest", text: "a@b.cd", valid: true },
            { tag: "ordinary", text: "alice.smith@example.com", valid: true },
            { tag: "digits in domain", text: "x@163.com", valid: true },
            { tag: "every allowed sign", text: ".!#$%&'*+,-/=?^_`{|}~@a.b", valid: true },
            { tag: "upper case", text: "Alice@Example.COM", valid: true },
            { tag: "anything after", text: "a@b.cd and more text", valid: true },
            { tag: "sub-domain is cut at the first dot", text: "a@mail.example.com", valid: true },
            { tag: "digits after the dot stop the match but it is already valid", text: "a@b.c1", valid: true },
            { tag: "empty", text: "", valid: false },
            { tag: "no at", text: "alice.example.com", valid: false },
            { tag: "nothing before at", text: "@example.com", valid: false },
            { tag: "space before at", text: "a b@example.com", valid: false },
            { tag: "leading space", text: " a@example.com", valid: false },
            { tag: "no dot after at", text: "a@example", valid: false },
            { tag: "hyphen in domain", text: "a@my-site.com", valid: false },
            { tag: "nothing between at and dot", text: "a@.com", valid: false },
            { tag: "digit first after the dot", text: "a@b.1c", valid: false },
            { tag: "two at signs", text: "a@b@c.de", valid: false },
            { tag: "Chinese local part", text: "张三@example.com", valid: false },
            { tag: "full-width letters in domain", text: "a@ｅｘａｍｐｌｅ.com", valid: false },
            { tag: "Arabic-Indic digit in domain", text: "a@\u0661\u0662.com", valid: false },
            { tag: "bracket is not allowed", text: "a[1]@b.cd", valid: false },
        ]
    }

    function test_isValidEmail(data) {
        compare(EmailChecker.isValidEmail(data.text), data.valid)
    }
}
