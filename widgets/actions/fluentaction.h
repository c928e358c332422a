#pragma once

// A command action for ribbon panels, standing on its own beside
// StudioAction: the same texts, keys, shift command and buttons, but no GUI
// strings are read, it is not entered in the object-name dictionary, a menu
// text argument is filled in unchanged ("&" not doubled), its buttons keep
// their own texts, activation does no focus handling, and its second keys
// live in an accelerator of its own.

#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <QString>

#include "widgets/actions/commandaction.h"

class QShortcut;
class QWidget;

class FluentAction : public CommandAction
{
    Q_OBJECT

public:
    FluentAction(QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QIcon &icon, QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                 QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                 const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle = false);
    FluentAction(const QString &text, const QString &menuText, const QKeySequence &key, QObject *parent,
                 const char *name, bool toggle = false);
    FluentAction(const QString &text, const QString &menuText, const QKeySequence &key,
                 const QKeySequence &alternateKey, QObject *parent, const char *name, bool toggle = false);

    virtual void setMenuText(const QString &text);
    virtual void setToolTip(const QString &tip);
    // A ribbon panel gets a 22 x 22 button; menus and tool bars the action.
    virtual bool addTo(QWidget *container);
    // A panel gets a button 24 pixels high with its text beside the icon;
    // anything else goes to addTo.
    bool addToPanel(QWidget *container);

    // The second key, in the accelerator of these actions (not the one of
    // StudioAction).
    void setAlternateAccel(const QKeySequence &key);

    void setShiftAction(FluentAction *action) { m_shiftAction = action; }
    FluentAction *shiftAction() const { return static_cast<FluentAction *>(m_shiftAction.data()); }

    // "%1" of the template replaced by a blank and the argument as it is, or
    // by nothing for an empty argument.
    static QString fillMenuText(const QString &menuTemplate, const QString &argument)
    {
        return fillMenuTemplate(menuTemplate, argument, false);
    }

private:
    void init(const char *name, bool toggle);

    QPointer<QShortcut> m_alternateShortcut;
};
