// vbuFlatTextButton: the push button of the whole program. A flat text button that lights up while the pointer
// is over it, with a thicker border as a form's default button, a grey focus mark that its form switches on
// and off, an optional picture left of the caption and small up and down arrows. Hosts react to Click.
// The button takes no focus unless its form makes it a Tab stop (a focus policy with Qt::TabFocus): then it
// shows its focus mark while it has the focus and Space, Return and Enter click it. Unless CausesValidation is off (a Cancel button), a click first finishes the
// own check of the box that has the focus (a typed category is asked about before anything is saved).
//
// Its properties are saved and loaded by key (WriteProperties / ReadProperties), each with a default that is
// not saved, and every property write tells the host by the property's name (PropertyChanged).
#pragma once
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include "propertybag.h"

class QLabel;
namespace qm {
class ShapeRect;
}

class vbuFlatTextButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QString ButtonText READ ButtonText WRITE setButtonText)
    Q_PROPERTY(bool IsDefault READ IsDefault WRITE setIsDefault)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledState)
    Q_PROPERTY(int NormalColour READ NormalColour WRITE setNormalColour)
    Q_PROPERTY(int HighlightColour READ HighlightColour WRITE setHighlightColour)
    Q_PROPERTY(QFont Font READ Font WRITE setCaptionFont)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(bool DisabledColorEffect READ DisabledColorEffect WRITE setDisabledColorEffect)
    Q_PROPERTY(bool ShowUpArrow READ ShowUpArrow WRITE setShowUpArrow)
    Q_PROPERTY(bool ShowDownArrow READ ShowDownArrow WRITE setShowDownArrow)
    Q_PROPERTY(QPixmap ButtonPicture READ ButtonPicture WRITE setButtonPicture)
    Q_PROPERTY(bool CausesValidation READ CausesValidation WRITE setCausesValidation)

public:
    // Colours the button uses (&HBBGGRR numbers).
    static constexpr int kHoverColour = 0xB7D4E6;
    static constexpr int kDisabledColour = 0xE0E0E0;
    static constexpr int kFocusColour = 0x808080;
    static constexpr int kWindowColour = static_cast<int>(0x80000005u);     // system window colour
    static constexpr int kWindowTextColour = static_cast<int>(0x80000008u); // system window-text colour
    static constexpr int kMenuColour = static_cast<int>(0x80000004u);       // system menu colour

    explicit vbuFlatTextButton(QWidget* parent = nullptr);
    ~vbuFlatTextButton() override;

    // Greys the caption and border (&HE0E0E0) when Setting is True, else makes them black; the button stays
    // clickable unless EventDisable is True.
    Q_INVOKABLE void SetDisabledColor(bool setting, bool eventDisable = false);

    int ForeColor() const { return m_foreColor; }
    void setForeColor(int colour);
    QString ButtonText() const;
    void setButtonText(const QString& text);
    bool IsDefault() const { return m_isDefault; }
    void setIsDefault(bool value);
    // The control's enabled state: a disabled button receives no mouse input and raises nothing.
    bool Enabled() const { return isEnabled(); }
    void setEnabledState(bool value);
    int NormalColour() const { return m_normalColour; }
    void setNormalColour(int colour);
    int HighlightColour() const { return m_highlightColour; }
    void setHighlightColour(int colour);
    // The caption's font; by default the container's font.
    QFont Font() const;
    void setCaptionFont(const QFont& font);
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);
    bool DisabledColorEffect() const { return m_disabledColorEffect; }
    void setDisabledColorEffect(bool value);
    bool ShowUpArrow() const { return m_showUpArrow; }
    void setShowUpArrow(bool value);
    bool ShowDownArrow() const { return m_showDownArrow; }
    void setShowDownArrow(bool value);
    // The picture left of the caption; a null pixmap means none.
    QPixmap ButtonPicture() const { return m_picture; }
    bool HasButtonPicture() const { return m_hasPicture; }
    void setButtonPicture(const QPixmap& picture);
    void clearButtonPicture();

    // Whether a click first finishes the check of the focused box (true but for buttons that cancel).
    bool CausesValidation() const { return m_causesValidation; }
    void setCausesValidation(bool value) { m_causesValidation = value; }

    // The focus mark the form moves between its buttons.
    Q_INVOKABLE void SetFocus(bool focus);
    bool GetFocus() const { return m_focus; }

    // A key the host passes on as an access key: Enter (13) clicks the button, other keys are ignored.
    Q_INVOKABLE void AccessKeyPress(int keyAscii);

    // Saving raises WriteProperties first, then writes the entries that differ from their defaults.
    void WriteProperties(qm::PropertyBag& bag);
    void ReadProperties(const qm::PropertyBag& bag);

    // What is on screen, for the form and its tests.
    int BackgroundColour() const;     // the background shape's back colour (&HB7D4E6 while lit)
    int CaptionColour() const { return m_captionColour; }
    int BorderColour() const;
    int BorderWidth() const;
    bool IsLit() const { return m_lit; }

    QSize sizeHint() const override;
    // The caption with the margins of the focus frame round it: a layout never makes the button smaller.
    QSize minimumSizeHint() const override;

signals:
    void MouseEnter();
    void MouseExit();
    void DropDownClick();
    void Click();
    void DblClick();
    void WritePropertiesRequested(qm::PropertyBag& bag);
    // The host learns of every property write by the property's name ("ButtonText", "Enabled", ...).
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutButton();
    void applyCaptionColour(int colour);
    void lightUp(const QPointF& pos);
    void click();
    bool overCaption(const QPointF& pos) const;

    qm::ShapeRect* m_background = nullptr;
    QLabel* m_caption = nullptr;
    qm::ShapeRect* m_focusRect = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_upArrow = nullptr;
    QLabel* m_downArrow = nullptr;

    int m_foreColor = 0;
    bool m_isDefault = false;
    int m_normalColour = 0;
    int m_highlightColour = 0;
    bool m_disabledColorEffect = false;
    bool m_showUpArrow = false;
    bool m_showDownArrow = false;
    QPixmap m_picture;
    bool m_hasPicture = false;
    bool m_focus = false;
    bool m_lit = false;
    bool m_causesValidation = true;
    int m_captionColour = kWindowTextColour;
    QString m_toolTipText;
};
