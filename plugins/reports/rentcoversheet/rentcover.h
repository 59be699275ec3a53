// The rent cover worksheet "RentCoverSheet.RentCover" ("Rent Multiple Calculator"): from a rent, its payment
// frequency and the rate a lender uses in its rent-cover rule, the largest loan at 125 % and 130 % rental cover
// for seven rates around the one entered. It reads the data file only for its list of frequencies.
#pragma once
#include "reportcontrol.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMFlButton;
class QMHLTxt;

class RentCover : public qm::reports::ReportControl {
    Q_OBJECT
public:
    explicit RentCover(QWidget* parent = nullptr);

    // The first call fills the frequency list and chooses monthly; later calls change nothing. PluginBusy
    // first; TaskComplete last, or PluginError "Sub: Display line " and the failing step.
    Q_INVOKABLE void Display() override;
    // Prints the title, " as at " and today's long date, then a picture of the worksheet, after the printer
    // dialog. 0 when printed or cancelled; after a failure the user is told and its number comes back.
    Q_INVOKABLE int PrintControl() override;

    // "Calculate" (or Enter): the results frame shown, the grid filled, the 130 % figure at the entered rate
    // copied into txtMaxLending.
    void Calculate();
    // "Reset form": the inputs emptied, monthly chosen again, every cell of the grid "?".
    void ResetForm();
    // The notes button: shows or hides the help note.
    void ToggleNotes();

protected:
    void BuildReport() override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseMonthly();
    void relayout();

    QLineEdit* m_rent = nullptr;
    QComboBox* m_frequency = nullptr;
    QLineEdit* m_loanRate = nullptr;
    QMFlButton* m_calculate = nullptr;
    QMHLTxt* m_clear = nullptr;
    QGroupBox* m_results = nullptr;
    QLineEdit* m_maxLending = nullptr;
    QMFlButton* m_notesButton = nullptr;
    QLabel* m_notes = nullptr;
    std::array<QLabel*, 7> m_percentage{};
    std::array<QLabel*, 7> m_result125{};
    std::array<QLabel*, 7> m_result130{};
    bool m_firstDisplay = true;
};
