#pragma once

// The small frameless window under the caret of a code editor: the
// signature bar (previous and next buttons, "2/3" and the signature with its
// active parameter underlined), the suggestion list and a one-line message
// such as "No Suggestions". One exists in the program at a time, a child of
// the editor that made it; it never takes the keyboard (keys go on to the
// editor) and goes away when all three parts are hidden.

#include "editor/commands/codeeditsuggestionrows.h"
#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/nesteddeletionguard.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class CodeEdit;
class CodeEditSuggestion;
class QListWidgetItem;
class QToolButton;
class StudioListWidget;

// One list row: the suggestion's icon, label and bold detail. Owns the
// suggestion.
class SuggestionItemWidget : public QWidget
{
    Q_OBJECT

public:
    SuggestionItemWidget(std::unique_ptr<CodeEditSuggestion> suggestion, const QPixmap *pixmap, const QFont &font,
                         QWidget *parent);
    ~SuggestionItemWidget() override;

    CodeEditSuggestion *suggestion() const { return m_suggestion.get(); }

protected:
    // Outlines row 0 while the list has no current row: what Enter takes.
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<CodeEditSuggestion> m_suggestion;
};

// A label that hides itself when clicked.
class MessageLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class CodeEditSignatureAndSuggestionPopup : public QFrame, public CodeEditSuggestionRows
{
    Q_OBJECT

public:
    // At most this many rows are built, and the list is as high as its
    // first VisibleRows rows.
    static constexpr int MaximumRows = 100;
    static constexpr int VisibleRows = 10;

    explicit CodeEditSignatureAndSuggestionPopup(CodeEdit *editor);
    ~CodeEditSignatureAndSuggestionPopup() override;

    // The program's popup; null when there is none.
    static CodeEditSignatureAndSuggestionPopup *instance();
    // The program's popup, made as a child of `editor` when there is none.
    static CodeEditSignatureAndSuggestionPopup *ensure(CodeEdit *editor);
    static bool isSuggestionPopupVisible();

    // Fills, sizes and shows the list; hides it for an empty list.
    void setSuggestions(CodeEditSuggestionList suggestions);
    // (plain label, marked label) pairs; keeps the shown overload when it
    // is still offered.
    void setSignatures(const QList<QPair<QString, QString>> &signatures);
    // Shows the text in the message line; an empty text hides it.
    void setMessage(const QString &text);
    void setCurrentSignature(int index);

    bool isMessageVisible() const;
    bool isListVisible() const;
    bool isSignatureVisible() const;
    bool allPartsHidden() const { return !isMessageVisible() && !isListVisible() && !isSignatureVisible(); }
    bool hasCurrentSuggestion() const;
    // Hides the popup and deletes it from the event loop.
    void dismiss();
    // Empties the program's popup's signatures; a popup whose list is hidden
    // too goes.
    static void closeSignatures();

    CodeEdit *editor() const { return m_editor; }
    StudioListWidget *list() const { return m_list; }
    QLabel *signatureLabel() const { return m_signatureLabel; }
    QLabel *signatureCounter() const { return m_signatureCounter; }
    QLabel *messageLabel() const { return m_messageLabel; }
    int currentSignature() const { return m_currentSignature; }
    const QList<QPair<QString, QString>> &signatures() const { return m_signatures; }

public Q_SLOTS:
    void cursorDown();
    void cursorUp();
    void pageDown();
    void pageUp();
    void home();
    void end();
    void nextSignature();
    void previousSignature();
    void suggestionDoubleClicked(QListWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Holds a deferred deletion back while the popup or the host is inside
    // nested event processing; hands shortcut overrides to the editor.
    bool event(QEvent *event) override;

public:
    // The key handler's view of the list (CodeEditSuggestionRows).
    bool isSuggestionListVisible() const override { return isListVisible(); }
    bool isSignatureTipVisible() const override { return isVisible() && isSignatureVisible(); }
    int suggestionRowCount() const override;
    int currentSuggestionRow() const override;
    void setCurrentSuggestionRow(int row) override;
    void suggestionCursorUp() override { cursorUp(); }
    CodeEditSuggestion *suggestionAt(int row) const override;

private:
    void moveRow(int delta);
    void stepSignature(int delta);
    void forwardKey(QKeyEvent *event);
    // The editor has a key binding of its own for the chord.
    bool editorBinds(const QKeyEvent &key) const;

    CodeEdit *m_editor;
    QWidget *m_signatureBar;
    QToolButton *m_previousButton;
    QToolButton *m_nextButton;
    QLabel *m_signatureCounter;
    QLabel *m_signatureLabel;
    StudioListWidget *m_list;
    MessageLabel *m_messageLabel;
    QList<QPair<QString, QString>> m_signatures;
    int m_currentSignature = 0;
    // How deep the popup is inside its own event handling.
    int m_eventDepth = 0;
    NestedDeletionGuard m_deletionGuard;
};
