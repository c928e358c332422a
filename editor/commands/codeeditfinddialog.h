#pragma once

// The modal find and replace dialog of the code editor. It does not search:
// each button stores the find text (and, in replace mode, the replacement)
// at the head of its history list and then emits its signal; the editor's
// commands read the texts and the options back from the settings. The
// option boxes sit in the options panel, bound both ways to "Text
// Editor/Find/Match Whole Word", "Match Case" and "Use RegExp"; the panel's
// open state is "Text Editor/Find/Show Options", and while it is closed its
// title names the options in effect.

#include "widgets/dialogs/studiodialog.h"

class CodeEdit;
class FindComboBox;
class QCheckBox;
class QPushButton;

class CodeEditFindDialog : public StudioDialog
{
    Q_OBJECT

public:
    // Replace mode 0 finds, 1 replaces.
    CodeEditFindDialog(CodeEdit *editor, int replaceMode, QWidget *parent, const char *name,
                       Qt::WindowFlags flags);
    ~CodeEditFindDialog() override;

    QString findString() const;
    QString replaceString() const;
    // The three option settings.
    bool matchCase() const;
    bool wholeWord() const;
    bool useRegExp() const;
    FindComboBox *findCombo() const { return m_findCombo; }
    // Null in find mode.
    FindComboBox *replaceCombo() const { return m_replaceCombo; }
    // "Replace in &selection": present in replace mode with a selection.
    QCheckBox *replaceInSelection() const { return m_inSelection; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *replaceButton() const { return m_replace; }
    QPushButton *replaceAllButton() const { return m_replaceAll; }
    QPushButton *markAllButton() const { return m_markAll; }
    // The options panel's title as set.
    QString optionsTitle() const { return m_optionsTitle; }

Q_SIGNALS:
    void findNext();
    void findPrev();
    void replace();
    void replaceAll();
    void markAll();

public Q_SLOTS:
    // The default button (replace all while replacing in the selection),
    // then the buttons' states. Hides QWidget::update for this class.
    void update();
    void searchStringChanged(const QString &text);
    void modeChanged();
    void updateButtons();
    void findNextClicked();
    void findPrevClicked();
    void replaceClicked();
    void replaceAllClicked();
    void markAllClicked();
    // Stores the texts in their history lists.
    void appendHistory();
    void toggleExtension() override;

private:
    QPushButton *addButton(QLayout *layout, const char *name, const QString &text);
    void addOption(QLayout *layout, const char *key, const QString &text);
    bool inSelection() const;
    void updateOptionsTitle();

    CodeEdit *m_editor;
    FindComboBox *m_findCombo = nullptr;
    FindComboBox *m_replaceCombo = nullptr;
    QCheckBox *m_inSelection = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_replaceAll = nullptr;
    QPushButton *m_markAll = nullptr;
    QString m_optionsTitle;
};
