#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

class MessageBoxAnswerRow;
class PropertyValue;
class QCheckBox;
class QVBoxLayout;
class StudioLabel;

// The IDE's modal message box: a title band with an icon (shown only with a
// title), a text that may hold links (opened in the external browser), up
// to three standard buttons (codes as for StudioDialog::setButtons) and,
// with a Boolean setting, the check box "&Show this dialog next time". Two
// extra button flags let message() answer without showing the box:
// SkipWhenTrue while the setting is true, SkipWhenFalse while it is false.
// Typing a button's underlined letter (without Alt) clicks it; Ctrl+C
// copies the title and the text (plainText) to the clipboard, as a user
// copies an error to pass it on; closing the window answers like the
// escape button. Tests answer boxes in advance
// through MessageBoxAnswerQueue (messageboxanswerqueue.h).
//
// In its answer form the box offers, in place of the three button codes,
// any set of the nine answers of StudioCheckMessageBox (Yes, Yes to All,
// OK, Retry, No, No to All, Ignore, Ignore All, Cancel: the bits of
// StudioCheckMessageBox::Answer) with the same look; a button ends the box
// with its answer bit, Escape presses Cancel or else the mildest refusal
// offered (MessageBoxAnswerRow::escapeAnswer).
class StudioMessageBox : public StudioDialog
{
    Q_OBJECT

public:
    enum Icon { NoIcon = 0, Information = 1, Warning = 2, Critical = 3, Question = 4, Success = 5 };
    enum MessageFlag { SkipWhenTrue = 0x0800, SkipWhenFalse = 0x1000 };
    friend constexpr int operator|(ButtonText text, MessageFlag flag) { return int(text) | int(flag); }
    // The answer form's buttons: a set of StudioCheckMessageBox::Answer
    // bits and the default one.
    struct Answers {
        int set = 0;
        int defaultAnswer = 0;
    };

    // An "OK" box without caption, title or setting.
    explicit StudioMessageBox(QWidget *parent = nullptr, const char *name = nullptr);
    StudioMessageBox(const QString &caption, const QString &title, const QString &text, int icon, int button0,
                     int button1, int button2, PropertyValue *showAgain, int rememberedCode,
                     QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                     Qt::WindowFlags flags = {});
    // The answer form, modal, without a setting.
    StudioMessageBox(const QString &caption, const QString &title, const QString &text, int icon,
                     Answers answers, QWidget *parent = nullptr, const char *name = nullptr);
    ~StudioMessageBox() override;

    // Shows the box modally and answers the code of the chosen button, or
    // the skip code at once when the setting says so.
    static int message(int icon, QWidget *parent, const QString &caption, const QString &title,
                       const QString &text, int button0, int button1 = 0, int button2 = 0,
                       PropertyValue *showAgain = nullptr);
    // As message(), with `detail` below the text in a read-only field that
    // wraps anywhere and scrolls: a long text without spaces (an address)
    // is shown whole without making the box wider than the screen. The
    // field is named "MessageBoxDetail".
    static int messageWithDetail(int icon, QWidget *parent, const QString &caption, const QString &title,
                                 const QString &text, const QString &detail, int button0, int button1 = 0,
                                 int button2 = 0);
    // Shows the answer form modally (the queue of MessageBoxAnswerQueue
    // answers first, by the title): the answer bit of the button pressed, 0
    // when closed otherwise without an escape answer.
    static int ask(int icon, QWidget *parent, const QString &caption, const QString &title, const QString &text,
                   Answers answers, const char *name = nullptr);

    void setText(const QString &text);
    QString text() const;
    // The title, a blank line and the text, without markup (and a blank
    // line and the detail of messageWithDetail); the text alone without a
    // title.
    QString plainText() const;
    void setTextFormat(Qt::TextFormat format);
    Qt::TextFormat textFormat() const;
    // Shows the band exactly when the title is not empty.
    void setTitle(const QString &title);
    void setIcon(const QPixmap &pixmap);
    void addWidget(QWidget *widget, int stretch = 0);

    StudioLabel *textLabel() const { return m_textLabel; }
    QCheckBox *showAgainBox() const { return m_showAgainBox; }
    // The answer form's buttons; null for the three-button form.
    const MessageBoxAnswerRow *answerRow() const { return m_answerRow.get(); }

    // The icon of an icon number and the fill code of its band (0: none).
    static QPixmap iconPixmap(int icon);
    static int iconFill(int icon);

public Q_SLOTS:
    void buttonClicked() override;
    void accept() override;
    void linkActivated(const QString &url);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUp(int button0, int button1, int button2, PropertyValue *showAgain, int rememberedCode);
    void setUpText();
    void setUpAnswers(Answers answers);
    void applyIcon(int icon);
    QPushButton *escapePushButton() const;
    int escapeCode() const;

    StudioLabel *m_textLabel = nullptr;
    QVBoxLayout *m_textLayout = nullptr;
    QCheckBox *m_showAgainBox = nullptr;
    PropertyValue *m_showAgainValue = nullptr;
    int m_rememberedCode = 0;
    std::unique_ptr<MessageBoxAnswerRow> m_answerRow;
};

// A simpler modal box: an icon, a text and any of nine answer buttons chosen
// by a bit mask, in a fixed order; it beeps when it opens.
class StudioCheckMessageBox : public QDialog
{
    Q_OBJECT

public:
    enum Answer {
        Yes = 1, YesToAll = 2, Ok = 4, Retry = 8, No = 16, NoToAll = 32, Ignore = 64, IgnoreAll = 128, Cancel = 256,
    };

    StudioCheckMessageBox(QWidget *parent, const QString &caption, const QString &text, const QPixmap &pixmap,
                          int buttons, int defaultCode);

    // Runs a box modally: the code of the clicked button, 0 when closed
    // otherwise.
    static int ask(QWidget *parent, const QString &caption, const QString &text, const QPixmap &pixmap,
                   int buttons, int defaultCode);

public Q_SLOTS:
    void buttonClicked(int code);
};
