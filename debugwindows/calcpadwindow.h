#pragma once

// The calculator pad: a dock window with a reverse-Polish programmer's
// calculator. Lines typed into its console run word by word through the
// engine; the display above shows the mode, the width and the top of the
// stack.

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/model/calcpadengine.h"
#include "framework/docking/studiodockwindow.h"

class ConsoleWidget;

// Paints a copy of the calculator's state: the mode and width badges and
// as many cells as whole lines fit, the top cell in the lowest line.
class CalcpadDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit CalcpadDisplay(QWidget *parent);

    void setState(const CalcpadEngine::State &state);
    const CalcpadEngine::State &state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalcpadEngine::State m_state;
};

class CalcpadWindow : public DefaultSitedDockWindow<CalcpadWindow, StudioDockWindow>, private CalcpadSurface
{
    Q_OBJECT

public:
    CalcpadWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                  const char *objectName, Qt::WindowFlags flags = {});
    ~CalcpadWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);

    ConsoleWidget *console() const { return m_console; }
    CalcpadDisplay *display() const { return m_display; }
    const CalcpadEngine &engine() const { return m_engine; }

public Q_SLOTS:
    // Runs the words of a typed line; a failing word's message goes to the
    // console and the line's effect on the calculator is undone.
    void inputReady(const QString &line);
    // Runs one word; throws CalcpadError.
    void process(const QString &word);
    // Runs the command text of the button that sent the signal (its
    // "command" property, else its text).
    void buttonClicked();

private:
    void setDisplayShown(bool shown) override;
    void clearConsole() override;
    void showState();

    ConsoleWidget *m_console;
    CalcpadDisplay *m_display;
    CalcpadEngine m_engine;
};

QWidget *makeCalcpadWindow(QWidget *parent, const QString &title, const char *windowName);
