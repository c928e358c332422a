#pragma once

#include "widgets/itemviews/studiolistbox.h"
#include "widgets/textlog/textlogwidget.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class AutocompleteInterface;
class EnvironmentPropertyValue;
class QMenu;


// A command console on a text log: the last line shows a prompt and an
// editable input line. Return hands the line to the owner through
// inputReady(); the owner writes its answer with appendText() and shows the
// prompt again with startInput(), possibly from inside its handler. Until
// then the console ignores typing. Lines are kept in a history (stored in a
// setting when one is given), recalled with Up and Down and through the
// "History" sub-menu; Tab completes the word before the cursor from a
// completion source. Only printable ASCII can be typed or pasted.
class ConsoleWidget : public TextLogWidget
{
    Q_OBJECT

public:
    // Both sources are not owned and may be null.
    ConsoleWidget(QWidget *parent, EnvironmentPropertyValue *historySource,
                  AutocompleteInterface *completionSource);
    ~ConsoleWidget() override;

    // The environment setting of that key (a console-history setting), or
    // null without environment settings.
    static EnvironmentPropertyValue *historySetting(const QString &key);

    // Shows `prompt` + `text` on the last line with the input cursor at
    // `cursor`; nothing outside input mode.
    void setInput(const QString &text, int cursor);
    bool inputMode() const { return m_inputMode; }
    int inputCursor() const { return m_inputCursor; }
    QString prompt() const { return m_prompt; }
    QStringList history() const { return m_history; }
    int historyIndex() const { return m_historyIndex; }
    bool historyIsEmpty() const { return m_history.isEmpty(); }
    bool overwriteMode() const { return m_overwrite; }
    void setOverwriteMode(bool on) { m_overwrite = on; }
    // Not owned; null: Tab does nothing.
    void setCompletionSource(AutocompleteInterface *source) { m_completionSource = source; }
    bool echoNewline() const { return m_echoNewline; }
    void setEchoNewline(bool on) { m_echoNewline = on; }
    // The last completion pop-up (a child of the console), or null.
    StudioListBox *completionPopup() const { return m_completionPopup; }
    // The top-left pixel of the text cursor's cell in widget coordinates.
    QPoint cursorPixelPosition() const;
    // Types one character as the keyboard would: a carriage return submits,
    // other characters outside printable ASCII are ignored.
    void typeCharacter(QChar character);

    void pasteText(const QString &text) override;
    bool eventFilter(QObject *object, QEvent *event) override;

public Q_SLOTS:
    void startInput(const QString &prompt);
    void startInput();
    void lineStart();
    void lineEnd();
    void del();
    void deleteBack();
    void overwriteToggle();
    // Appends a "History" sub-menu, newest entry first; nothing without
    // history.
    void addHistoryMenu(QMenu *menu);
    void clear() override;
    void setInputString(const QString &text);
    QString inputString() const { return m_input; }
    void historySelected(int index);
    void completionSelected(const QString &word);
    void hideCompletion();

Q_SIGNALS:
    void inputReady(const QString &line);

protected:
    // Tab completes instead of moving the focus.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool handleInputKey(QKeyEvent *event);
    void recallHistory(int delta);
    void submit();
    void complete();
    void showCompletionPopup(const QStringList &candidates);
    void replaceWord(const QString &word);
    bool filterPopupMouse(QObject *object, QEvent *event);
    bool filterPopupKey(QEvent *event);

    bool m_inputMode = false;
    int m_inputCursor = 0;
    int m_historyIndex = -1;
    QString m_prompt;
    QString m_input;
    QStringList m_history;
    bool m_overwrite = false;
    bool m_echoNewline = true;
    bool m_completionMouseEntered = false;
    QPointer<StudioListBox> m_completionPopup;
    AutocompleteInterface *m_completionSource = nullptr;
    int m_completionWordStart = -1;
    EnvironmentPropertyValue *m_historySource = nullptr;
};
