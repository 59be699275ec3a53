// The job sheet "VellRptToDo.ToDo": the open tasks of the user's properties, property by property, then the
// general tasks, with a count per property and a grand count. Filters: one property or all, and whether
// completed tasks show.
#pragma once
#include "jobsheet.h"
#include "reportcontrol.h"

class QCheckBox;
class QComboBox;

class ToDo : public qm::reports::ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    explicit ToDo(QWidget* parent = nullptr);

    // Fills cmbProperties: the properties in the file's order, then "[All properties]" (item data 0), which is
    // chosen. 0 when done; a failure is raised.
    int LoadPropertyCombo();
    // The rows of one property (0: "General tasks"): its heading, its tasks and their subtotal, or "[no tasks]".
    void AddPropertyTasks(int PropertyID, const QString& Name);

    QComboBox* cmbProperties() const { return m_properties; }
    QComboBox* cmbPriority() const { return m_priority; }
    QCheckBox* chkShowCompleted() const { return m_showCompleted; }

protected:
    void LoadFilters() override;
    void BuildReport() override;
    QString PrintFilterText() const override;

private:
    static constexpr const char* kAllProperties = "[All properties]";
    QString PriorityName(int priority) const;

    QComboBox* m_properties = nullptr;
    QComboBox* m_priority = nullptr;
    QCheckBox* m_showCompleted = nullptr;
    qm::reports::todo::JobSheetData m_sheet;
    double m_grandCount = 0;
};
