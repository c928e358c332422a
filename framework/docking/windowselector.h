#pragma once

// The switcher the main window shows for its Next Window and Previous
// Window commands while the modifier of their shortcut is held: a frameless
// popup centred on its parent with one checkable button per open document
// (in the host's document order), a large title naming the checked one and
// an information frame with its kind of file and its folder. Tab and
// Shift+Tab move the check; releasing the last of Control, Alt and Meta, or
// clicking a button, switches to that document through the host.
//
// The creator runs exec() and deletes the selector afterwards; one given
// the delete-on-close flag anyway is deleted later, never under its
// creator.

#include "widgets/controls/studioframe.h"

#include <QEventLoop>
#include <QMap>
#include <QPointer>
#include <QVector>

class MessageBoxTitleLabel;
class QGridLayout;
class QLabel;
class QToolButton;

class WindowSelector : public StudioFrame
{
    Q_OBJECT

public:
    // `step` +1 checks the document after the current one, -1 the last.
    WindowSelector(QWidget *parent, const char *name, int step);
    ~WindowSelector() override;

    // Shows the selector modally and returns once it is dismissed.
    void exec();
    // Leaves the running loop and hides the selector.
    void dismiss();

    const QVector<QToolButton *> &documentButtons() const { return m_documentButtons; }
    QWidget *windowOf(QToolButton *button) const { return m_buttonWindows.value(button); }
    int checkedIndex() const { return m_checkedIndex; }
    QGridLayout *grid() const { return m_grid; }
    QLabel *kindLabel() const { return m_kindLabel; }
    QLabel *directoryLabel() const { return m_directoryLabel; }
    MessageBoxTitleLabel *titleLabel() const { return m_titleLabel; }

    // The kind of file a suffix names in the file-dialog filters: the
    // singular name of the row listing it with the fewest extensions, or
    // "." + suffix + " File".
    static QString describeSuffix(const QString &suffix);

public Q_SLOTS:
    void updateInfoFrame();
    void switchFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addDocumentButton(QWidget *window, int index, int rows);
    void check(int index);
    void switchTo(QWidget *window);

    QVector<QToolButton *> m_documentButtons;
    QMap<QToolButton *, QPointer<QWidget>> m_buttonWindows;
    int m_checkedIndex = 0;
    QGridLayout *m_grid = nullptr;
    QLabel *m_kindLabel = nullptr;
    QLabel *m_directoryLabel = nullptr;
    MessageBoxTitleLabel *m_titleLabel = nullptr;
    QEventLoop *m_loop = nullptr;
};
