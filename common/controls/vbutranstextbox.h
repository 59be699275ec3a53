// vbuTransTextBox: the program's text link. A one-line caption on a coloured or transparent surface that
// raises Click when the caption is clicked and, as a dynamic link, turns red and underlined while the pointer
// is over it. A link that stands for the page on show (CurrentPage) is white and shows no hover effect.
//
// Properties are saved and loaded by key with defaults (a value equal to its default is not saved), and every
// property write tells the host by the property's name (PropertyChanged).
//
// A link that does something (Click has a receiver) and is enabled is a Tab stop: it shows underlined while
// it has the focus, and Return, Enter or Space click it.
#pragma once
#include <QFont>
#include <QWidget>

#include "propertybag.h"

class QLabel;

class vbuTransTextBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledState)
    Q_PROPERTY(QFont Font READ Font WRITE setCaptionFont)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool CurrentPage READ CurrentPage WRITE setCurrentPage)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool DynamicColour READ DynamicColour WRITE setDynamicColour)

public:
    static constexpr int kWhite = 0xFFFFFF;
    static constexpr int kRed = 0x0000FF;
    static constexpr int kDisabledColour = 0xE0E0E0;
    static constexpr int kWindowColour = static_cast<int>(0x80000005u);
    static constexpr int kWindowTextColour = static_cast<int>(0x80000008u);

    explicit vbuTransTextBox(QWidget* parent = nullptr);
    ~vbuTransTextBox() override;

    int BackColor() const { return m_backColor; }
    void setBackColor(int colour);
    // The link's normal colour: writing it colours the caption and remembers it.
    int ForeColor() const { return m_foreColor; }
    void setForeColor(int colour);
    // The caption's enabled state; the control itself stays enabled.
    bool Enabled() const;
    void setEnabledState(bool value);
    QFont Font() const;
    void setCaptionFont(const QFont& font);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    // 0 none, 1 single line.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    Q_INVOKABLE void Refresh();
    QString Caption() const;
    void setCaption(const QString& text);
    bool CurrentPage() const { return m_currentPage; }
    void setCurrentPage(bool value);
    // 0 left, 1 right, 2 centred.
    int Alignment() const { return m_alignment; }
    void setAlignment(int value);
    bool DynamicColour() const { return m_dynamicColour; }
    void setDynamicColour(bool value);
    Q_INVOKABLE void SetEnabledStatus(bool enabled);

    // The container's ambient properties changed (a font or palette change reaches this on its own).
    void AmbientChanged();

    void WriteProperties(qm::PropertyBag& bag);
    void ReadProperties(const qm::PropertyBag& bag);

    // What is on screen, for forms and tests.
    int CaptionColour() const { return m_captionColour; }
    bool CaptionUnderlined() const;
    bool IsLit() const { return m_lit; }

    QSize sizeHint() const override;
    // The caption's own size: a layout never makes the link smaller.
    QSize minimumSizeHint() const override;

signals:
    void Click();
    void DblClick();
    // Button 1 left, 2 right, 4 middle; Shift 1 shift, 2 control, 4 alt; x and y in twips within the caption.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseEnter();
    void MouseExit();
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateFocusPolicy();
    void layoutLink();
    void applyCaptionColour(int colour);
    void applyBackColor();
    void setUnderline(bool on);
    void endHover();

    QLabel* m_caption = nullptr;
    int m_backColor = kWindowColour;
    int m_foreColor = kWindowTextColour;
    int m_captionColour = kWindowTextColour;
    int m_backStyle = 0;
    int m_borderStyle = 0;
    int m_alignment = 1;
    bool m_currentPage = false;
    bool m_dynamicColour = true;
    bool m_lit = false;
    bool m_ready = false;
    bool m_ownChange = false;
};
