// TransTBWrapper: lets an ordinary toolbar sit in a band of the main window's bar as a flat, transparent
// toolbar without divider, optionally with its texts beside the images, with the band sized to the toolbar's
// buttons. The band is the QToolBar that holds the wrapper (Qt's own band of a main window's toolbar area);
// the toolbar taken over is moved into the wrapper and given back, restyled as it was, when it is released.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "propertybag.h"

#include <QToolBar>

class TransTBWrapper : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool ListStyle READ ListStyle WRITE setListStyle)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)

public:
    explicit TransTBWrapper(QWidget* parent = nullptr);
    ~TransTBWrapper() override;

    // Writing gives the old toolbar back and takes the new one over; nullptr returns to idle.
    QToolBar* Toolbar() const { return m_toolbar; }
    void setToolbar(QToolBar* toolbar);
    bool ListStyle() const { return m_listStyle; }
    void setListStyle(bool value);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool value);
    // The widget that stands in the band: the toolbar while one is held, else the wrapper itself.
    QWidget* hwnd() const;

    void WriteProperties(qm::PropertyBag& bag) const;
    void ReadProperties(const qm::PropertyBag& bag);

    // The band that holds the wrapper, or nullptr when its container is no band.
    QToolBar* band() const;

signals:
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SavedStyle {
        int buttonStyle = 0;
        QString styleSheet;
        bool autoFill = false;
        QPointer<QWidget> parent;
        bool visible = false;
    };
    void giveBack();
    void applyStyles();
    void fitBand();
    int buttonExtent(bool vertical) const;
    int firstButtonOffset(bool vertical) const;

    QPointer<QToolBar> m_toolbar;
    SavedStyle m_saved;
    bool m_listStyle = false;
    bool m_transparent = false;
    bool m_resizing = false;
};
