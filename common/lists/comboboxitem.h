// The lookup item: one row of a lookup list, its id kept as the list entry's item data and its text shown.
#pragma once
#include <QList>
#include <QString>

class clsComboBoxItem {
public:
    clsComboBoxItem() = default;
    clsComboBoxItem(int number, const QString& text) : m_itemNumber(number), m_itemText(text) {}

    int Special() const { return m_special; }
    void setSpecial(int v) { m_special = v; }
    QString ItemDescription() const { return m_itemDescription; }
    void setItemDescription(const QString& v) { m_itemDescription = v; }
    int ItemNumber() const { return m_itemNumber; }
    void setItemNumber(int v) { m_itemNumber = v; }
    QString ItemText() const { return m_itemText; }
    void setItemText(const QString& v) { m_itemText = v; }

    // Used as a plain value an item stands for its text.
    operator QString() const { return m_itemText; }

    bool operator==(const clsComboBoxItem&) const = default;

private:
    int m_special = 0;
    QString m_itemDescription;
    int m_itemNumber = 0;
    QString m_itemText;
};

// The collection that the loaders fill, in row order.
using clsComboBoxItems = QList<clsComboBoxItem>;
