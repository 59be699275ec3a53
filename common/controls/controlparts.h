// Small drawing parts of the custom controls: a rectangle shape (back colour, border colour and width) and the
// 7 x 4 pixel up and down arrows of the flat button.
#pragma once
#include <QString>
#include <QWidget>
#include <utility>

namespace qm {

// A property write that only stores the value: keeps it and tells the host by the property's name.
template <typename Control, typename T, typename V>
void storeProperty(Control* control, T& member, V&& value, const QString& name)
{
    member = std::forward<V>(value);
    emit control->PropertyChanged(name);
}

// A rectangle drawn with an optional opaque back colour and a border of the given width, inside its bounds.
// It takes no mouse input: the control that owns it decides what a pointer over it means.
class ShapeRect : public QWidget {
    Q_OBJECT
public:
    explicit ShapeRect(QWidget* parent = nullptr);

    int BackColor() const { return m_backColor; }
    void setBackColor(int colour);
    int BorderColor() const { return m_borderColor; }
    void setBorderColor(int colour);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    bool Opaque() const { return m_opaque; }
    void setOpaque(bool opaque);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_backColor = 0xFFFFFF;
    int m_borderColor = 0;
    int m_borderWidth = 1;
    bool m_opaque = true;
};

// A small arrow picture (7 x 4 pixels) pointing up or down, drawn in the given colour.
QPixmap arrowPixmap(bool up, const QColor& colour = QColor(0, 0, 0));

} // namespace qm
