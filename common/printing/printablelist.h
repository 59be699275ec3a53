// What the list printer reads of a list on screen: columns (index, width, alignment, caption), rows (text,
// sub-item texts, selection, height, small icon) and the list's font; and the image list that supplies the
// small icons of the first column. ItemViewList reads a Qt item view (tree or table view and its model);
// ListViewData is a list filled in code.
#pragma once
#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QAbstractItemView;

namespace qm {

struct PrintColumn {
    int index = 1;          // 1 is the item text, 2 and on the sub-items
    double width = 0;       // twips; 0 or less means the column is not shown
    int alignment = 0;      // 0 left, 1 right, 2 centred
    QString caption;
};

class PrintableList {
public:
    virtual ~PrintableList() = default;
    virtual int columnCount() const = 0;
    // Columns in collection order (0-based position).
    virtual PrintColumn column(int position) const = 0;
    virtual int itemCount() const = 0;
    virtual QString itemText(int item) const = 0;
    // Sub-item 1 is the second column's text.
    virtual QString subItemText(int item, int subItem) const = 0;
    virtual bool itemSelected(int item) const = 0;
    // The row's height as the list shows it, in twips.
    virtual double itemHeight(int item) const = 0;
    // The small-icon reference: a key or 1-based index into the image list, or an icon itself; null for none.
    virtual QVariant itemSmallIcon(int item) const = 0;
    virtual QFont font() const = 0;
};

// Small pictures of one size, by key or by 1-based position.
class ImageList {
public:
    explicit ImageList(QSize imageSize = QSize(16, 16)) : m_size(imageSize) {}
    int ImageWidth() const { return m_size.width(); }
    int ImageHeight() const { return m_size.height(); }
    void add(const QString& key, const QPixmap& picture);
    int count() const { return static_cast<int>(m_pictures.size()); }
    // The picture a reference names; a reference that names no entry raises error 35601 "Element not found".
    QPixmap picture(const QVariant& reference) const;

private:
    QSize m_size;
    std::vector<std::pair<QString, QPixmap>> m_pictures;
};

// A list filled in code.
class ListViewData : public PrintableList {
public:
    struct Row {
        QStringList texts; // item text first, then the sub-items
        bool selected = false;
        QVariant icon;
        double height = 0; // twips; 0 takes the default height
    };
    void addColumn(const QString& caption, double widthTwips, int alignment = 0);
    int addRow(const QStringList& texts, const QVariant& icon = QVariant(), bool selected = false);
    Row& row(int i) { return m_rows[static_cast<size_t>(i)]; }
    void setFont(const QFont& font) { m_font = font; }
    void setDefaultRowHeight(double twips) { m_rowHeight = twips; }
    void setColumnWidth(int position, double twips) { m_columns[static_cast<size_t>(position)].width = twips; }

    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    PrintColumn column(int position) const override { return m_columns[static_cast<size_t>(position)]; }
    int itemCount() const override { return static_cast<int>(m_rows.size()); }
    QString itemText(int item) const override;
    QString subItemText(int item, int subItem) const override;
    bool itemSelected(int item) const override { return m_rows[static_cast<size_t>(item)].selected; }
    double itemHeight(int item) const override;
    QVariant itemSmallIcon(int item) const override { return m_rows[static_cast<size_t>(item)].icon; }
    QFont font() const override { return m_font; }

private:
    std::vector<PrintColumn> m_columns;
    std::vector<Row> m_rows;
    QFont m_font;
    double m_rowHeight = 255;
};

// A tree or table view as the list to print: its header's sections (hidden ones have width 0), the model's
// rows under the view's root, the view's selection and row heights, and the first column's decoration.
class ItemViewList : public PrintableList {
public:
    explicit ItemViewList(const QAbstractItemView* view) : m_view(view) {}
    int columnCount() const override;
    PrintColumn column(int position) const override;
    int itemCount() const override;
    QString itemText(int item) const override;
    QString subItemText(int item, int subItem) const override;
    bool itemSelected(int item) const override;
    double itemHeight(int item) const override;
    QVariant itemSmallIcon(int item) const override;
    QFont font() const override;

private:
    const QAbstractItemView* m_view;
};

} // namespace qm
