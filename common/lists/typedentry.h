// The text typed into an editable combo box taken as the entry it names, so that what is stored is what the
// box shows: a form checks it before its save and refuses (or asks about) a name that is no entry, never
// storing the entry the box had chosen before or none at all.
#pragma once

class QComboBox;

// Chooses the entry the typed text names: the entry already chosen when the text is its text, else the first
// entry of exactly that text, else the first of that text in another letter case (surrounding blanks aside).
// Blank text chooses no entry. False when the text names no entry: the box keeps the text, for the caller to
// refuse or ask about.
bool ChooseTypedEntry(QComboBox* combo);
