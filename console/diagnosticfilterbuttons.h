#pragma once

#include <QString>
#include <QWidget>

class DiagnosticTextLogLine;
class EnvironmentPropertyValue;
class QPixmap;
class QTimer;

// A pill-shaped toggle for one kind of build-log line: it counts the lines
// of its kind ("3 Errors"), and while off the log hides them. Its state is
// a Boolean environment setting, followed both ways.
class DiagnosticFilterButton : public QWidget
{
    Q_OBJECT

public:
    // `pixmap` (not owned) may be null; `setting` (not owned) may be null,
    // and then the button starts on.
    DiagnosticFilterButton(const QString &name, const QPixmap *pixmap, bool hideWhenEmpty,
                           EnvironmentPropertyValue *setting, QWidget *parent);

    QString name() const { return m_name; }
    QString label() const { return m_label; }
    int count() const { return m_count; }
    bool isDirty() const { return m_dirty; }
    bool isOn() const { return m_on; }
    // Switches to `on` when it differs: writes the setting, refreshes the
    // texts and emits toggled().
    void setOn(bool on);
    void setLabel(const QString &text);
    void resetCount();
    void increment();
    // Refreshes the label and tool tip (and the visibility of a button that
    // hides while empty) when the count changed or `force`.
    void updateText(bool force);

    QSize sizeHint() const override;

public Q_SLOTS:
    void propertyChanged();

Q_SIGNALS:
    void toggled(bool on);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void switchTo(bool on);

    QString m_name;
    const QPixmap *m_pixmap;
    QString m_label;
    bool m_hideWhenEmpty;
    bool m_on = false;
    int m_count = 0;
    bool m_dirty = false;
    EnvironmentPropertyValue *m_setting;
};

// The row of the five filter buttons (Error, Warning, Note, Command,
// Other). Counts reach the screen in batches: the first count after a
// refresh starts a 250 ms single-shot timer, which is not restarted while
// it runs.
class DiagnosticFilterButtons : public QWidget
{
    Q_OBJECT

public:
    explicit DiagnosticFilterButtons(QWidget *parent);

    // Counts a line on its button; true for an error or a warning (whose
    // scroll-bar markers then want a repaint). Always-shown lines count
    // nowhere.
    bool countLine(const DiagnosticTextLogLine *line);
    // The button of a line's kind; null for an always-shown line.
    DiagnosticFilterButton *buttonFor(const DiagnosticTextLogLine *line) const;
    // The line's button exists and is off.
    bool hides(const DiagnosticTextLogLine *line) const;
    bool anyHidden() const;
    void showAll();
    void resetCounts();
    void startUpdateTimer();

    DiagnosticFilterButton *errorButton() const { return m_errorButton; }
    DiagnosticFilterButton *warningButton() const { return m_warningButton; }
    DiagnosticFilterButton *noteButton() const { return m_noteButton; }
    DiagnosticFilterButton *commandButton() const { return m_commandButton; }
    DiagnosticFilterButton *otherButton() const { return m_otherButton; }
    QTimer *updateTimer() const { return m_updateTimer; }

public Q_SLOTS:
    void updateButtons();

Q_SIGNALS:
    void buttonToggled();

private:
    DiagnosticFilterButton *m_errorButton = nullptr;
    DiagnosticFilterButton *m_warningButton = nullptr;
    DiagnosticFilterButton *m_noteButton = nullptr;
    DiagnosticFilterButton *m_commandButton = nullptr;
    DiagnosticFilterButton *m_otherButton = nullptr;
    QTimer *m_updateTimer = nullptr;
};
