#pragma once

// The find and replace entries: an editable history combo box (over a
// history-list setting, most recent first, at most 10 entries) with a small
// arrow button beside it whose menu inserts regular-expression fragments at
// the cursor. The button shows only while the entry's regular-expression
// setting is on, and follows that setting wherever it is changed.
//
// FindStringComboBox and ReplaceStringComboBox are the editor's find and
// replace entries; the find-in-files windows build plain FindComboBoxes over
// their own settings.

#include <QList>
#include <QString>
#include <QWidget>

class EnvironmentPropertyValue;
class PropertyHistoryComboBox;
class QLineEdit;
class QToolButton;

class FindComboBox : public QWidget
{
    Q_OBJECT

public:
    // One entry of the shortcut menu; an empty label is a separator. The
    // cursor lands at the end of the inserted text plus cursorOffset.
    struct Shortcut
    {
        QString label;
        QString text;
        int cursorOffset = 0;
    };

    // Both values must be given and outlive the entry. The inner combo box
    // and the arrow button carry the object name too; a name ending in
    // ":flat" gives an auto-raised button.
    FindComboBox(EnvironmentPropertyValue *historyValue, EnvironmentPropertyValue *regExpValue, QWidget *parent,
                 bool allowEmpty, const char *name);

    static void addFindShortcuts(FindComboBox *combo);
    static void addReplaceShortcuts(FindComboBox *combo);

    PropertyHistoryComboBox *combo() const { return m_combo; }
    QToolButton *button() const { return m_button; }
    QLineEdit *lineEdit() const;
    const QList<Shortcut> &shortcuts() const { return m_shortcuts; }

    QString currentText() const;
    int count() const;
    // The history entry equal to the text becomes current, else the edit
    // text is replaced.
    void setText(const QString &text);
    // Replaces the edit text whatever the history holds.
    void setEditText(const QString &text);
    void selectAll();
    // Records the current text in the history setting.
    void addToHistory();

public Q_SLOTS:
    void setDescription(const QString &text);
    void buttonClicked();
    void shortcutSelected(int id);
    void regexpPropertyChanged();

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    PropertyHistoryComboBox *m_combo = nullptr;
    EnvironmentPropertyValue *m_regExpValue;
    QToolButton *m_button = nullptr;
    QList<Shortcut> m_shortcuts;
};

class FindStringComboBox : public FindComboBox
{
    Q_OBJECT

public:
    explicit FindStringComboBox(QWidget *parent = nullptr, const char *name = nullptr);
};

class ReplaceStringComboBox : public FindComboBox
{
    Q_OBJECT

public:
    explicit ReplaceStringComboBox(QWidget *parent = nullptr, const char *name = nullptr);
};
