#pragma once

#include "widgets/controls/studioframe.h"

class QKeyEvent;
class QLineEdit;
class SearchBox;
class StudioToolButton;

// The incremental find bar shown above editors and logs: a search box, the
// three find options (shared with the editor's find dialog) and find
// previous / next buttons. Keys typed into the field drive the search: Tab,
// F3 and Ctrl+G find the next match, Backtab and Shift+F3 the previous one;
// Return, Enter, Page Up, Page Down (and the arrows right after a find key)
// record the text in the find history and close the bar, as does pressing
// and releasing Alt. The editor and log variants implement the search.
class StudioFindIncrementalDialog : public StudioFrame
{
    Q_OBJECT

public:
    explicit StudioFindIncrementalDialog(QWidget *parent = nullptr, const char *name = nullptr,
                                         Qt::WindowFlags flags = {});
    ~StudioFindIncrementalDialog() override;

    QLineEdit *findEdit() const { return m_findEdit; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioToolButton *matchCaseButton() const { return m_matchCase; }
    StudioToolButton *matchWholeWordButton() const { return m_matchWholeWord; }
    StudioToolButton *regularExpressionButton() const { return m_regularExpression; }
    StudioToolButton *findPreviousButton() const { return m_findPrevious; }
    StudioToolButton *findNextButton() const { return m_findNext; }

    bool afterFindKey() const { return m_afterFindKey; }
    bool altPressed() const { return m_altPressed != 0; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Whether the key is one the bar binds itself (its find, finish and
    // Alt keys); the bar's variants add theirs.
    virtual bool bindsKey(const QKeyEvent &event) const;

public Q_SLOTS:
    virtual void findNext() = 0;
    virtual void findPrev() = 0;
    virtual void textChanged() = 0;

    void editMatchCaseToggled(bool on);
    void editMatchWholeWordToggled(bool on);
    void editUseRegularExpressionToggled(bool on);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // What a key means to the bar.
    enum class BarKey { None, FindNext, FindPrevious, Finish, Arrow, Alt };
    static BarKey barKey(const QKeyEvent &event);
    // Whether the bar took the key; otherwise it goes to the usual handling.
    bool handleKeyPress(QKeyEvent *event);
    bool handleKeyRelease(QKeyEvent *event);
    // Records the field's text in the find history and closes the bar.
    void finish();
    void setOption(const char *key, bool on);
    StudioToolButton *addOptionButton(const char *key, const QString &text, const QPixmap *pixmap);

    SearchBox *m_searchBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    StudioToolButton *m_matchCase = nullptr;
    StudioToolButton *m_matchWholeWord = nullptr;
    StudioToolButton *m_regularExpression = nullptr;
    StudioToolButton *m_findPrevious = nullptr;
    StudioToolButton *m_findNext = nullptr;
    bool m_afterFindKey = false;
    int m_altPressed = 0;
};
