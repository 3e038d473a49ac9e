.pragma library

// Switches the home screen's sections (the HomeSections it hands to its pages) to the section
// id; a page shown outside a home screen has none and changes nothing.
function goToTab(sections, id) {
    if (sections)
        sections.go(id);
}
