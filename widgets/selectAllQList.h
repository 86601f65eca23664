#pragma once

class QListWidget;

namespace selectAllQList {

// Selects every row of `lw` with one selection call, while the list neither
// repaints nor emits its own signals (so no itemSelectionChanged handler
// runs), then repaints once. Adds to the existing selection and leaves the
// current item alone. The list's selection mode, update flag and signal
// blocking are as before afterwards, also when the selection call throws.
// A null or empty list is left untouched.
void selectAll(QListWidget *lw);

} // namespace selectAllQList
