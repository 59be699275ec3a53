// A list whose current row is the record its page shows.
#pragma once
#include <functional>

class QAbstractItemView;
class QModelIndex;

// Runs `load` for the row a click chooses (as the list's clicked signal does) and for every row the user makes
// current from the keyboard: the arrows, Home/End, PgUp/PgDn and type-ahead. So a row chosen by keys is loaded as
// a click loads it, and the page's form never shows another record than the row the list highlights; the focus
// stays in the list, so the next key moves on from there. A press and drag that ends on another row than it began
// loads the row it ends on.
//
// Rows made current by the program (a refill of the list, a row chosen in code by a caller that loads it itself)
// and the row Qt marks when the focus enters a list with none load nothing: a refill never throws away what the
// user typed, and nothing is loaded twice. A `load` that refills or reselects the list is not followed again.
// The list's model must be set first.
void LoadCurrentRow(QAbstractItemView* list, std::function<void(const QModelIndex& index)> load);
