#pragma once

#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QObject;
class QPushButton;
class QWidget;

// The answer buttons of a message box that offers any set of the nine
// answers (the bits of StudioCheckMessageBox::Answer: Yes, Yes to All, OK,
// Retry, No, No to All, Ignore, Ignore All, Cancel), always in that order and
// with those texts. The row knows which button is the default and which
// one Escape presses; a click reports the button's answer bit.
class MessageBoxAnswerRow
{
public:
    // Adds one button per answer of `answers` to the layout, children of
    // `parent`; `defaultAnswer` (when offered) is the default button and
    // takes the focus. Each click calls `clicked` with its answer.
    MessageBoxAnswerRow(QBoxLayout *layout, QWidget *parent, int answers, int defaultAnswer,
                        std::function<void(int answer)> clicked);

    // The nine answers in their order, and the text of one ("" for none).
    static QList<int> allAnswers();
    static QString text(int answer);
    // The answer Escape gives: Cancel; without it No, Ignore, then OK (the
    // mildest refusal offered); 0 when the set holds none of them.
    static int escapeAnswer(int answers);

    QList<QPushButton *> buttons() const { return m_buttons; }
    QPushButton *button(int answer) const;
    QPushButton *escapeButton() const { return button(m_escapeAnswer); }
    int escapeAnswer() const { return m_escapeAnswer; }

private:
    QList<QPushButton *> m_buttons;
    QList<int> m_answers;
    int m_escapeAnswer = 0;
};
