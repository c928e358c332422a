#pragma once

// The tool button of the widget library: the buttons commands put into
// widget strips and ribbon panels, the window-group tab buttons and the
// ribbon's own buttons. In a widget strip it follows the main window's icon
// size (32 x 32 when big, else 22 x 22). With the shift-click switch on, a
// left click with Shift or Control held is reported as shiftClicked() instead
// of a click; without it such a click is an ordinary click. A right-button
// press checks a checkable button. With a checked gradient that has a preset,
// the button paints only its text as a gradient badge.

#include "widgets/kernel/studiolineargradient.h"

#include <QString>
#include <QToolButton>

class QFont;
class QMenu;

class StudioToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit StudioToolButton(QWidget *parent = nullptr, const char *name = nullptr);
    // The Qt 3 form: icon, text and tool tip, `slot` of `receiver` connected
    // to clicked() when both are given. `groupText` is not shown.
    StudioToolButton(const QIcon &icon, const QString &textLabel, const QString &groupText, QObject *receiver,
                     const char *slot, QWidget *parent, const char *name = nullptr);
    StudioToolButton(Qt::ArrowType type, QWidget *parent, const char *name = nullptr);
    // A badge button ("tool-no-background"): `normal` at rest, `other` under
    // the mouse and while checked; auto-raise, no tool tip.
    StudioToolButton(const StudioLinearGradient &normal, const StudioLinearGradient &other, const QString &text,
                     QWidget *parent);
    StudioToolButton(const StudioLinearGradient &normal, const StudioLinearGradient &other, const QString &text,
                     QWidget *parent, const QFont &font);

    // Each setter repaints only when the gradient changes.
    void setNormalGradient(const StudioLinearGradient &gradient);
    void setHoverGradient(const StudioLinearGradient &gradient);
    void setThirdGradient(const StudioLinearGradient &gradient);
    void setCheckedGradient(const StudioLinearGradient &gradient);
    void setGradients(const StudioLinearGradient &normal, const StudioLinearGradient &other);
    // These also set the text and leave the button without a tool tip.
    void setGradients(const StudioLinearGradient &normal, const StudioLinearGradient &other, const QString &text);
    void setGradients(const StudioLinearGradient &normal, const StudioLinearGradient &third,
                      const StudioLinearGradient &hover, const StudioLinearGradient &checked, const QString &text);
    const StudioLinearGradient &normalGradient() const { return m_normalGradient; }
    const StudioLinearGradient &hoverGradient() const { return m_hoverGradient; }
    // Kept with the others; painting never uses it.
    const StudioLinearGradient &thirdGradient() const { return m_thirdGradient; }
    const StudioLinearGradient &checkedGradient() const { return m_checkedGradient; }
    // Whether the button paints itself as a badge (checked gradient with a preset).
    bool gradientMode() const;

    // Not owned; pops up on a context-menu request while set.
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }
    QMenu *contextMenu() const { return m_contextMenu; }

    // Whether a modified left click becomes shiftClicked(); commands with a
    // shift command switch it on for their buttons.
    void setShiftClickEnabled(bool enabled) { m_shiftClickEnabled = enabled; }
    bool shiftClickEnabled() const { return m_shiftClickEnabled; }

    // Sets the text (and the tool tip when asked); a changed text on a badge
    // button with a hover gradient repaints it and drops the tool tip.
    static void setButtonText(StudioToolButton *button, const QString &text, bool alsoToolTip);

    QSize sizeHint() const override;

public Q_SLOTS:
    // Takes the keys off a popup-menu of the library before showing it.
    void openPopup();

Q_SIGNALS:
    void shiftClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void followIconSize();
    bool isModifiedLeftClick(const QMouseEvent *event) const;
    static bool assignGradient(StudioLinearGradient &stored, const StudioLinearGradient &gradient);
    void setGradient(StudioLinearGradient &stored, const StudioLinearGradient &gradient);

    bool m_modifiedPress = false;
    bool m_shiftClickEnabled = false;
    QMenu *m_contextMenu = nullptr;
    StudioLinearGradient m_normalGradient;
    StudioLinearGradient m_hoverGradient;
    StudioLinearGradient m_thirdGradient;
    StudioLinearGradient m_checkedGradient;
};
