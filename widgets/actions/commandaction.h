#pragma once

// What StudioAction and FluentAction share: a QAction driven through the
// Qt 3 action's virtual setters (setIconSet, setAccel, setOn, setEnabled),
// a menu text template with a "%1" argument, a second key, the command's own
// activated() signal and the tool buttons made for it, kept in step with its
// enabled and on state. How texts are found, which buttons a container gets
// and where the second key lives stay with each kind of command.

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include "widgets/menus/toolbuttonlist.h"

class FluentPanel;
class QToolButton;
class QWidget;

class CommandAction : public QAction
{
    Q_OBJECT

public:
    virtual void setIconSet(const QIcon &icon);
    // Changing a key never changes whether the command is enabled.
    virtual void setAccel(const QKeySequence &key);
    // Called after a button of the command was put into a container.
    virtual void addedTo(QWidget *actionWidget, QWidget *container);

    // The menu text template as last given and the text that fills "%1".
    QString menuTextTemplate() const { return m_menuTextTemplate; }
    void setMenuTextArgument(const QString &argument);
    QString menuTextArgument() const { return m_menuTextArgument; }

    QKeySequence alternateAccel() const { return m_alternateAccel; }
    // The accelerator item of the second key; 0 for none.
    int alternateAccelId() const { return m_alternateAccelId; }

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

    // The live buttons made for the command, in the order they were made.
    QList<QToolButton *> buttons() const;
    // Brings every button in line with the command's state.
    void updateButtons();

    // `menuTemplate` with "%1" replaced by a blank and the argument, or by
    // nothing for an empty argument; a template without "%1" as it is. With
    // `escapeMnemonics` each "&" of the argument is doubled.
    static QString fillMenuTemplate(const QString &menuTemplate, const QString &argument, bool escapeMnemonics);

public Q_SLOTS:
    // Slots as in the Qt 3 action, so that connections by signature reach
    // these rather than QAction's.
    virtual void setOn(bool on);
    // Emits enableChanged() when the state changes, and only then.
    virtual void setEnabled(bool enabled);
    // Does nothing while disabled; emits activated() unless a toggle command.
    void activate();
    void toolToggled(bool on);
    void objectDestroyed(QObject *object);

Q_SIGNALS:
    void activated();
    void enableChanged();

protected:
    // `escapeMnemonics`: whether a menu text argument's "&" is doubled.
    CommandAction(QObject *parent, bool escapeMnemonics);

    void init(bool toggle);
    void initWithTexts(const QString &text, const QString &menuText, const QKeySequence &key);
    QString fillMenuText(const QString &menuTemplate, const QString &argument) const
    {
        return fillMenuTemplate(menuTemplate, argument, m_escapeMnemonics);
    }
    void setMenuTextTemplate(const QString &text) { m_menuTextTemplate = text; }
    void setAlternateAccelState(const QKeySequence &key, int id)
    {
        m_alternateAccel = key;
        m_alternateAccelId = id;
    }

    // Called on activation before activated() is emitted (and also for a
    // toggle command, which emits nothing); `origin` sent the activation.
    virtual void aboutToActivate(QObject *origin);
    // Shows the command's state on one of its buttons, whose signals are
    // blocked meanwhile: enabled, checkable, checked, icon and tool tip.
    virtual void showStateOn(QToolButton *button);

    void wireButton(QToolButton *button);
    // Lists the button, reports it and wires the shift command to it.
    void registerButton(QToolButton *button, QWidget *container);
    // A 22 x 22 button of the command at the end of a ribbon panel, its
    // short text as tool tip.
    void addSmallPanelButton(FluentPanel *panel);

    QPointer<CommandAction> m_shiftAction;
    ToolButtonList m_buttons;

private:
    QString m_menuTextTemplate;
    QString m_menuTextArgument;
    int m_alternateAccelId = 0;
    int m_index = -1;
    QKeySequence m_alternateAccel;
    bool m_escapeMnemonics = true;
    bool m_updatingButtons = false;
};
