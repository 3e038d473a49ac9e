.pragma library

// Switches the nearest home screen above context to the section id (its `homeSections`); a page
// outside a home screen changes nothing.
function goToTab(context, id) {
    for (let item = context; item; item = item.parent) {
        if (item.homeSections) {
            item.homeSections.go(id);
            return;
        }
    }
}
