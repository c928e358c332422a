#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class EnvironmentPropertyValue;
class QShortcut;
class QToolButton;
class TitleLabel;

// A one-line title with a small round button that reveals or conceals the
// widgets it manages. It starts concealed. The button shows only while the
// mouse is over the widget unless it is made always visible; a click on the
// button or a left click on the title toggles, and so does the mnemonic key
// of the text. A bound Boolean setting is applied when bound and then
// follows every reveal and conceal.
class DisclosureWidget : public QWidget
{
    Q_OBJECT

public:
    // Layout styles: the title then the button, or a narrow button first.
    enum LayoutStyle { ButtonFirst = 0, TitleFirst = 1 };

    explicit DisclosureWidget(QWidget *parent = nullptr, const char *name = nullptr, double fontScale = 1.0);
    explicit DisclosureWidget(const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                              double fontScale = 1.0);
    explicit DisclosureWidget(int layoutStyle, QWidget *parent = nullptr, const char *name = nullptr,
                              double fontScale = 1.0);
    DisclosureWidget(int layoutStyle, const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                     double fontScale = 1.0);
    ~DisclosureWidget() override;

    // Null and widgets already managed are ignored. Managed widgets are not
    // owned; one that is destroyed simply drops out.
    void addWidget(QWidget *widget);
    void setIcons(const QIcon &revealed, const QIcon &concealed);
    void setButtonAlwaysVisible(bool visible);
    // Binds a Boolean setting (not owned; null unbinds) and applies its value.
    void setPropertyValue(EnvironmentPropertyValue *setting);

    bool isConcealed() const { return m_concealed; }
    TitleLabel *label() const { return m_label; }
    QToolButton *button() const { return m_button; }
    QString concealTooltip() const { return m_concealTooltip; }
    QString revealTooltip() const { return m_revealTooltip; }

public Q_SLOTS:
    // True conceals, false reveals.
    virtual void setConcealed(bool concealed);
    // Both always run in full and emit their signal, changed state or not.
    virtual void reveal();
    virtual void conceal();
    // The title; its mnemonic key toggles the widget.
    virtual void setText(const QString &text);
    // The button's tool tip while revealed, and while concealed.
    virtual void setConcealTooltip(const QString &text);
    virtual void setRevealTooltip(const QString &text);
    void toggle();

Q_SIGNALS:
    void revealed();
    void concealed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setUp(double fontScale);
    void showState();
    void refreshTooltip();
    bool isUnderMouse() const;
    void updateButtonVisibility();

    TitleLabel *m_label = nullptr;
    QToolButton *m_button = nullptr;
    QList<QPointer<QWidget>> m_widgets;
    QString m_concealTooltip;
    QString m_revealTooltip;
    QShortcut *m_shortcut = nullptr;
    bool m_concealed = true;
    bool m_buttonAlwaysVisible = false;
    int m_layoutStyle = TitleFirst;
    QIcon m_revealedIcon;
    QIcon m_concealedIcon;
    QPointer<EnvironmentPropertyValue> m_setting;
};
