// Reading inventory lists: plain comma-separated text, one item a line, no quoting. The reader cuts each line
// into the fields of an item (description, value, notes, property name) and hands the item to the caller.
// Nothing here touches the data file.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "progress/importfile.h"

namespace qm::inventory {

struct InventoryItem {
    QString description;
    double value = 0;
    QString notes;
    QString propertyName;      // blank when the line has no fourth field
    bool hasPropertyField = false;
    int line = 0;              // 1-based line number
};

// Lines longer than this are refused: no inventory list holds them.
constexpr int kMaxInventoryLineLength = 65536;

// An item from one line: the line is cut at every comma; each field loses its surrounding blanks and then every
// double quote, comma and grave accent. Fields after the fourth are ignored.
InventoryItem itemFromLine(const QString& line, int number);
// The number at the start of a text, read with a point as decimal separator whatever the regional settings,
// blanks and tabs inside it skipped ("1 000" is 1000, "12.50 each" is 12.5); 0 when it starts with no number.
double leadingNumber(const QString& text);
// Hands an item to `onItem` for every line that is not empty (a line of blanks is an item). Raises qm::QmError
// for a line that is too long.
// True for a first line that names the columns instead of holding an item: its value column holds text
// without a number. readItems skips such a first line.
bool isHeaderLine(const QString& line);
void readItems(const QStringList& lines, const std::function<void(const InventoryItem&)>& onItem);
// The same over lines read one at a time (a file of any size).
void readItems(const qm::LineSource& nextLine, const std::function<void(const InventoryItem&)>& onItem);

} // namespace qm::inventory
