#pragma once

// Framed boxes around a frameless StudioLineEdit with small buttons inside a
// one-pixel plain border. SearchBox: one button at the right whose role is
// close, clear or cancel, Escape handling, and navigation keys forwarded to a
// list or tree beside it. TraceFilterBox: a button that flips the filter
// between including and excluding. ForwardBackBox: back and forward arrows.
// Each reports a click on the line edit's badge as its own badgeClicked().

#include <QFrame>
#include <QPointer>
#include <QString>

class QHBoxLayout;
class StudioLinearGradient;
class StudioLineEdit;
class StudioToolButton;

class SearchBox : public QFrame
{
    Q_OBJECT

public:
    enum ButtonMode { NoButton = 0, CloseButton = 1, ClearButton = 2, CancelButton = 3 };
    enum EscapeMode { EscapeNothing = 0, EscapeClears = 1, EscapeCloses = 2, EscapeClearsOrCloses = 3 };

    // `style` is the button mode; any mode other than 0 to 3 shows the
    // button without giving its click a role. The hint comes from the GUI
    // string of the name up to its first ":" followed by ".description".
    explicit SearchBox(QWidget *parent = nullptr, const char *name = nullptr, int style = ClearButton);

    StudioLineEdit *lineEdit() const { return m_edit; }
    StudioToolButton *button() const { return m_button; }

    void setButtonMode(int mode);
    int buttonMode() const { return m_buttonMode; }
    void setEscapeMode(int mode) { m_escapeMode = mode; }
    int escapeMode() const { return m_escapeMode; }
    // Receives Up, Down, Page Up and Page Down typed into the field (and
    // Return and Enter with forwardReturn).
    void setKeyTarget(QWidget *target) { m_keyTarget = target; }
    QWidget *keyTarget() const { return m_keyTarget; }
    void setForwardReturn(bool forward) { m_forwardReturn = forward; }
    bool forwardReturn() const { return m_forwardReturn; }

    void setHintText(const QString &text);
    void setBadge(const QString &text, const StudioLinearGradient &normal, const StudioLinearGradient &hover);

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void clearAndFocus();
    void textChanged(const QString &text);

Q_SIGNALS:
    void closeClicked();
    void cancelClicked();
    void badgeClicked();

private:
    bool handleEscape();
    bool forwardKey(QKeyEvent *event);

    StudioLineEdit *m_edit;
    StudioToolButton *m_button;
    QHBoxLayout *m_layout;
    int m_buttonMode = NoButton;
    int m_escapeMode = EscapeNothing;
    QPointer<QWidget> m_keyTarget;
    bool m_forwardReturn = false;
    QMetaObject::Connection m_buttonConnection;
};

// The common frame of the trace filter and forward/back boxes: the border is
// drawn in the palette's mid colour.
class LineEditBox : public QFrame
{
    Q_OBJECT

public:
    explicit LineEditBox(QWidget *parent, const char *name);
    StudioLineEdit *lineEdit() const { return m_edit; }

Q_SIGNALS:
    void badgeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    QHBoxLayout *boxLayout() const { return m_layout; }
    StudioToolButton *addButton(const char *name, const QString &toolTip);

private:
    StudioLineEdit *m_edit;
    QHBoxLayout *m_layout;
};

class TraceFilterBox : public LineEditBox
{
    Q_OBJECT

public:
    // A new box includes what matches.
    explicit TraceFilterBox(QWidget *parent = nullptr, const char *name = nullptr);
    bool including() const { return m_including; }
    StudioToolButton *button() const { return m_button; }

public Q_SLOTS:
    void flipFilter();

Q_SIGNALS:
    void filterFlipped();

private:
    StudioToolButton *m_button;
    bool m_including = false;
};

class ForwardBackBox : public LineEditBox
{
    Q_OBJECT

public:
    explicit ForwardBackBox(QWidget *parent = nullptr, const char *name = nullptr);
    StudioToolButton *forwardButton() const { return m_forwardButton; }
    StudioToolButton *backButton() const { return m_backButton; }

    void setHintText(const QString &text);
    void setBadge(const QString &text);
    // Nothing when the text and the preset number stay the same.
    void setBadge(const QString &text, const StudioLinearGradient &gradient);
    void setBadge(const QString &text, const StudioLinearGradient &normal, const StudioLinearGradient &hover);

public Q_SLOTS:
    void clearAndFocus();

Q_SIGNALS:
    void forwardClicked();
    void backClicked();

private:
    StudioToolButton *m_backButton;
    StudioToolButton *m_forwardButton;
};
