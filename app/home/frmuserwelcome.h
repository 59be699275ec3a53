// The welcome page: three large picture buttons, to learn about the program (its help), to run the
// getting-started wizard and to open the sample data file. Each button is two pictures at one place, the
// normal one (Index 0) and the highlighted one (Index 1) that shows while the pointer is over the button. By
// keys: Tab reaches each button (its highlighted picture shows) and Return, Enter or Space press it.
// The main window shows the page where a section page stands and unloads it at the next switch.
#pragma once
#include <QList>
#include <QWidget>

class QLabel;

class frmUserWelcome : public QWidget {
    Q_OBJECT
public:
    explicit frmUserWelcome(QWidget* parent = nullptr);

    // The picture of a button ("vbuTTBLearnAbout", "vbuTTBRunWizard", "vbuTTBSample") with that index.
    QLabel* ButtonPicture(const QString& name, int index) const;
    // Shows the three normal pictures.
    void ShowNormalPictures();

    void vbuTTBLearnAbout_Click();
    void vbuTTBRunWizard_Click();
    void vbuTTBSample_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct PictureButton {
        QLabel* normal = nullptr;
        QLabel* lit = nullptr;
        void (frmUserWelcome::*click)() = nullptr;
    };
    QList<PictureButton> m_buttons;
    QLabel* m_wizardText = nullptr;
    // The normal picture that Tab has given the focus to (its highlighted picture shows), if any.
    QLabel* m_keyFocus = nullptr;
};
