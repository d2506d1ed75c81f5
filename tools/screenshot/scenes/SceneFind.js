.pragma library

// The first item named `objectName` under `item` (depth first).
function find(item, objectName) {
    if (!item)
        return null
    if (item.objectName === objectName)
        return item
    for (let i = 0; i < item.children.length; ++i) {
        const found = find(item.children[i], objectName)
        if (found)
            return found
    }
    return null
}
