// Filling a combo box with many entries at once.
#pragma once
#include <QStringList>
#include <QVariantList>

class QComboBox;

// Appends entries to `combo` as addItem would, one by one (texts[i] with data[i] as its item data, none when
// data is shorter), but in one step: a list of thousands gives one change of the model, not thousands.
void AppendComboItems(QComboBox* combo, const QStringList& texts, const QVariantList& data);
