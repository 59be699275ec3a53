// The rows of a report list (lvwReport): every row has a unique text key ("PROPTITLE12", "BLANK3") and one
// text per column; columns are found by their key ("PROPERTY", "DUE"), never by a position. Each cell may
// carry its own colour and weight. The list keeps the order the report adds its rows in: a header click never
// sorts it.
//
// A rebuild starts with Clear() and hands its rows to the views in one step at Publish(), so a list of
// thousands of rows costs one model update, not one per row. The report-side members (Count, Find, Text...)
// see every row at once; the views see the published ones.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace qm::reports {

class ReportRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The key of a row, also readable by the views (on every cell of the row).
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit ReportRowModel(QObject* parent = nullptr);

    // ---- Columns (set once, before rows are added)

    // Adds a column with its key, header text, width in twips and alignment (0 left, 1 right, 2 centred);
    // returns its index. A key that is already there raises error 35602 "Key is not unique in collection".
    int AddColumn(const QString& key, const QString& text, double widthTwips, int alignment = 0);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The index of the column with that key (letter case not counting), or -1.
    int ColumnIndex(const QString& key) const;
    QString ColumnKey(int column) const;
    double ColumnWidthTwips(int column) const;

    // ---- Rows

    // Drops every row and starts a rebuild: rows added from now on reach the views at Publish().
    void Clear();
    // Hands the rows added since Clear() to the views; nothing when there are none.
    void Publish();
    // Adds a row at the end with its key and first column's text; returns its index. An empty key or one
    // already in the list raises error 35602 "Key is not unique in collection".
    int AddRow(const QString& key, const QString& text);
    // Every row, published or not.
    int Count() const { return static_cast<int>(m_rows.size()); }
    // The row with that key (case counts), or -1.
    int Find(const QString& key) const;
    QString Key(int row) const;
    QStringList Keys() const;

    // Cells by row and column key. An unknown column key or row raises error 35601 "Element not found".
    QString Text(int row, const QString& columnKey) const;
    void SetText(int row, const QString& columnKey, const QString& text);
    // A colour written &HBBGGRR (&H800000xx system colours from the palette).
    void SetColour(int row, const QString& columnKey, long vbColour);
    void SetBold(int row, const QString& columnKey, bool bold);
    // The cell's own colour (invalid: the list's normal colour) and weight.
    QColor Colour(int row, const QString& columnKey) const;
    bool Bold(int row, const QString& columnKey) const;

    // ---- The model the views read
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The list keeps the report's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Cell {
        QString text;
        QColor colour;
        bool bold = false;
    };
    struct Row {
        QString key;
        std::vector<Cell> cells;
    };
    struct Column {
        QString key;
        QString text;
        double widthTwips = 0;
        int alignment = 0;
    };
    int requireColumn(const QString& key) const;
    Cell& cell(int row, const QString& columnKey, int* column);
    const Cell& cell(int row, const QString& columnKey) const;
    void changed(int row, int column);

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    QHash<QString, int> m_index;
    int m_published = 0;
};

} // namespace qm::reports
