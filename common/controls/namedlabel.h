// A caption made by code: a label with its object name (so that finders and tests reach it by name).
#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace qm {

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text, bool wrap = false);

} // namespace qm
