import QtQml

// The text store of a field, owned by the screen so that the text outlives the field.
QtObject {
    property string text
}
