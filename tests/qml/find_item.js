.pragma library

// Finds a visible item by objectName under `from`, or else under the window's content and
// then its overlay, where popups live.
function find(content, overlay, objectName, from) {
    const stack = [from || content]
    while (stack.length) {
        const item = stack.pop()
        if (!item)
            continue
        if (item.objectName === objectName && item.visible !== false)
            return item
        if (item.children)
            for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
        if (item.contentItem && item.contentItem !== item)
            stack.push(item.contentItem)
    }
    if (!from && overlay)
        return find(overlay, null, objectName, overlay)
    return null
}
