#pragma once

// A search field with a list of matches under it. A path (any text with "/"
// or "\") lists the entries of that directory whose names contain the typed
// name part and whose extensions belong to registered file types; any other
// text lists the solution's files whose names contain it. The arrows, Tab
// and Shift+Tab walk the matches, copying the current one into the field
// with its position as a badge ("2 of 5"); Return runs the field's text
// through a fresh Forth interpreter.

#include "widgets/inputs/searchbox.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ForthScriptMessageInterface;
class StudioListBox;

namespace QTx {
class ListBoxItem;
}

class AddressComboBox : public SearchBox
{
    Q_OBJECT

public:
    // The longest line, in bytes, that Return hands to the interpreter.
    static constexpr int maxLineBytes = 255;
    // Steps a line may run before the interpreter stops it (-28), so that a
    // line that loops for ever cannot hang the window.
    static constexpr qint64 executionBudget = 50'000'000;

    explicit AddressComboBox(QWidget *parent = nullptr, const char *name = nullptr);
    ~AddressComboBox() override;

    // Nothing is listed until matching is enabled (off at construction).
    void setMatchingEnabled(bool enabled) { m_matchingEnabled = enabled; }
    bool matchingEnabled() const { return m_matchingEnabled; }
    StudioListBox *matchList() const { return m_matchList.get(); }
    QString rememberedText() const { return m_rememberedText; }
    // Where the interpreters of Return print (not owned); null prints nothing.
    void setForthMessages(ForthScriptMessageInterface *messages) { m_forthMessages = messages; }

    // The field's text as the interpreter reads it: 8-bit (the locale's
    // encoding) and cut to at most maxLineBytes bytes without splitting a
    // character.
    static QByteArray forthLine(const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    virtual void setText(const QString &text);
    void selectAll();
    QString text() const;
    void clear();
    void refreshMatches();
    void matchActivated(int index);
    void itemClicked(QTx::ListBoxItem *item);
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closeList();
    void showCurrentMatch();
    void moveListUnder();

    QString m_rememberedText;
    std::unique_ptr<StudioListBox> m_matchList;
    bool m_matchingEnabled = false;
    ForthScriptMessageInterface *m_forthMessages = nullptr;
};
