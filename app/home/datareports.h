// The thirteen built-in data reports: fixed layouts filled from the report data environment's commands, laid
// out page by page on a twips canvas and shown in a window of their own (a print preview, not modal) from
// which the user pages, zooms, prints or saves a PDF.
#pragma once
#include "printing/printcanvas.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace qm::home {

class DataReport : public QWidget {
    Q_OBJECT
public:
    // A report by its name (DR_KeysByProperty, ...); nullptr for a name that is not one of the reports.
    static DataReport* Create(const QString& reportName, QWidget* parent = nullptr);
    static const QStringList& ReportNames();
    ~DataReport() override;

    QString ReportName() const { return m_name; }
    // The command the report binds to.
    QString Command() const;
    // The text of the report's title label; the statement, maintenance and communications reports take
    // theirs from the caller.
    Q_INVOKABLE void SetTitle(const QString& strTitle) { m_title = strTitle; }
    QString Title() const { return m_title; }
    // 1 portrait, 2 landscape.
    void SetOrientation(int orientation) { m_orientation = orientation; }
    int Orientation() const { return m_orientation; }

    // Binds to the command's rows (running a command without parameters when its rows are not open) and lays
    // the report out. False when the data could not be had: the user has seen "There was a problem with this
    // report." and the report shows nothing.
    bool Load();
    // Shows the preview window, not modal.
    void Show();

    // The laid-out pages.
    const PrintCanvas& Canvas() const { return *m_canvas; }
    int PageCount() const { return m_canvas->pageCount(); }
    // Writes the laid-out pages to a PDF file; false when it cannot be written.
    bool SavePdf(const QString& fileName) const;

private:
    explicit DataReport(int index, QWidget* parent);
    void layout(PrintCanvas& canvas, int totalPages) const;
    void paintTo(QPrinter* printer) const;
    void printReport();
    void savePdfAsked();

    int m_index;
    QString m_name;
    QString m_title;
    int m_orientation = 1;
    std::unique_ptr<PrintCanvas> m_canvas;
    QPrintPreviewWidget* m_preview = nullptr;
};

} // namespace qm::home
