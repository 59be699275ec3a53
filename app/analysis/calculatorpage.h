// The frame shared by the calculator and planner pages: the content sits in one borderless frame
// (fraFormContainer) that a flat vertical scroll bar (scrFormContainer) at the page's right edge moves; Enter
// anywhere on the page runs the page's calculation while its button is enabled; "Show help notes" /
// "Hide help notes" buttons show or hide their notes and re-arrange the page. Positions are in twips.
#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class vbuFlatTextButton;

namespace qm::analysis {

inline const QString kShowHelpNotes = QStringLiteral("Show help notes");
inline const QString kHideHelpNotes = QStringLiteral("Hide help notes");

// The kinds of item the planners forecast, in the order of their option buttons: the codes the holding sums
// take and the captions.
inline const QStringList kPlannerItemCodes = {QStringLiteral("PROP"), QStringLiteral("ASSE"), QStringLiteral("PORT"),
                                              QStringLiteral("ALLI")};
inline const QStringList kPlannerItemCaptions = {QStringLiteral("Property"), QStringLiteral("Asset"), QStringLiteral("Portfolio"),
                                                 QStringLiteral("All assets")};

class CalculatorPage : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorPage(const QString& formName, QWidget* parent = nullptr);

    QFrame* fraFormContainer() const { return m_container; }
    QScrollBar* scrFormContainer() const { return m_scroll; }
    // The sideways bar along the page's foot: shown while the page is narrower than its content.
    QScrollBar* hscFormContainer() const { return m_sideways; }

    // Places the scroll bar at the right edge and sets its range from the container's height (twips); a page
    // narrower than the content shows the sideways bar along its foot.
    void ResizeStep();
    // The container's height in twips.
    void setContainerHeightTwips(int twips);
    int containerHeightTwips() const { return m_containerTwips; }

    // Flips a notes button between "Show help notes" and "Hide help notes"; true when the notes now show.
    static bool ToggleNotesButton(vbuFlatTextButton* button);
    // A click on the notes button flips it and shows or hides the notes (the list as it stands at the click).
    void connectNotesButton(vbuFlatTextButton* button, const QList<QLabel*>* notes);
    // Shows or hides a frame of refinements and flips its button between "<< Advanced" (shown) and
    // "Advanced >>" (hidden); true when the frame now shows.
    static bool ToggleAdvancedFrame(QWidget* frame, vbuFlatTextButton* button);

protected:
    // Runs when Enter is pressed anywhere on the page; by default the calculation of calculateButton while
    // that button is enabled.
    virtual void EnterPressed();
    // Runs each time the page is shown (the page's activation).
    virtual void Activated() {}

    // Control makers: a child of `parent` placed at (left, top) with the size, all in twips.
    static void place(QWidget* w, int left, int top, int width, int height);
    static int topOf(const QWidget* w);
    static int bottomOf(const QWidget* w);
    static int heightOf(const QWidget* w);
    static void setTop(QWidget* w, int top);
    QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height = 255,
                  const QString& name = QString());
    QLineEdit* input(QWidget* parent, const QString& name, const QString& tag, int maxLength, int left, int top,
                     int width, int height = 285);
    QLineEdit* result(QWidget* parent, const QString& name, int left, int top, int width, int height = 285,
                      bool bold = true);
    QCheckBox* tick(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height = 255);
    vbuFlatTextButton* flatButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                                  int width, int height = 375);
    QFrame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height);
    // The page's calculation button "cmdCalculate" (the default button, 1455 twips wide): a click runs
    // `calculate`, as does Enter anywhere on the page while the button is enabled.
    vbuFlatTextButton* calculateButton(QWidget* parent, const QString& caption, int left, int top, std::function<void()> calculate);
    // Fills a frame with the shade of the pages' input bands (&H00CDD9DD&).
    static void shadeFrame(QFrame* frame);

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QFrame* m_container;
    QScrollBar* m_scroll;
    QScrollBar* m_sideways;
    int m_contentWidth = 0; // the content's own width (pixels): the design's, or wider where texts needed it
    int m_containerTwips = 0;
    bool m_textsFitted = false;
    int m_fitExtraTwips = 0; // how much taller the fitted texts made the content
    vbuFlatTextButton* m_calculate = nullptr;
    std::function<void()> m_calculateRun;
};

} // namespace qm::analysis
