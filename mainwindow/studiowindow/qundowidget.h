#pragma once

#include <QListWidget>
#include <QWidget>

class QLabel;

// The list of the undo and redo drop-downs: takes no keyboard focus, and a
// left-button release over a row selects it (`selected(index)`) and closes
// the menu that holds the list.
class QMyListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit QMyListBox(QWidget *parent);

Q_SIGNALS:
    void selected(int index);

protected:
    // Pointing at a row selects it and every row above it, and the label
    // names how many steps that is (counted up to the last visible row).
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A list of steps above a label naming how many would be undone or redone
// ("Undo 1 Action"); the verb is the one it was made with.
class QUndoWidget : public QWidget
{
    Q_OBJECT
public:
    QUndoWidget(QWidget *parent, const QString &verb);

    QMyListBox *listBox() const { return m_list; }
    QLabel *label() const { return m_label; }
    QString verb() const { return m_verb; }

private:
    QMyListBox *m_list;
    QLabel *m_label;
    QString m_verb;
};
