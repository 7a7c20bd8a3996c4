// Drop-down lists as screen readers hear them: named by their label (Qt names
// a list by its current entry on this platform), with Qt's own item list as
// their child and the entry chosen as the selected item, value and text.
#pragma once

// Installs the accessibility factory for the program's drop-down lists; once
// is enough, later calls do nothing. Call before the first list is read.
void NameListsByTheirLabels();
