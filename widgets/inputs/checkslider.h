#pragma once

#include <QPixmap>
#include <QString>
#include <QToolButton>

class EnvironmentPropertyValue;

// The 26 x 16 switch images of check sliders and menu switches: 1 on
// (green), 2 the third state (amber, knob at the right), anything else off
// (light grey). Drawn once per state and kept.
const QPixmap &sliderSwitchPixmap(int state);

// An on/off switch drawn as a small slider image at the right of a text
// line, used in place of a check box. State 0 is off, 1 on, 2 a third state.
class CheckSlider : public QToolButton
{
    Q_OBJECT

public:
    explicit CheckSlider(QWidget *parent = nullptr, const char *name = nullptr);
    CheckSlider(const QString &text, QWidget *parent = nullptr, const char *name = nullptr);

    void setState(int state);
    int state() const { return m_state; }
    bool isOn() const { return m_state != 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_state = 0;
};

// A check slider bound to one Boolean environment setting: shows its state
// and flips it when clicked. The value is not owned.
class EnvironmentPropertyCheckSlider : public CheckSlider
{
    Q_OBJECT

public:
    EnvironmentPropertyCheckSlider(EnvironmentPropertyValue *value, QWidget *parent = nullptr,
                                   const char *name = nullptr);

    // Shows the state; the tool tip says " Enabled" or " Disabled" after the
    // text.
    void setChecked(bool on);

public Q_SLOTS:
    void toggle();

private:
    EnvironmentPropertyValue *m_value;
};
