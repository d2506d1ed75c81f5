import QtQml

// A signed-in account for the scenes (no backend runs while they are drawn).
QtObject {
    property bool signedIn: true
    property string username: "tessory_user"
    property string email: "user@example.com"
    property bool verified: false
}
