/*
 * Joins a locate box in the tool strip to a disassembly view below it. Control runs both ways: an
 * expression entered in the box is evaluated by the debugger and its value moves the view, while
 * the view's finished signal leads back to the box's hint text. The host is asked for its debugger
 * at each use and the pointer is not kept, so both paths cope with there being none. reset()
 * returns the view and the hint to their starting state.
 */
#include "debugwindows/disassemblywindow.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/disassemblytext.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/objectnames.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>

namespace {

const QString disassemblyLocationHintText = QStringLiteral("Location");

} // namespace

DisassemblyWindow::DisassemblyWindow(const QString &title, const QIcon &icon, const char *windowName,
                                     QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags)
{
    // Made without a parent and registered before the strip is built; its parent afterwards tells
    // whether the strip took it.
    m_locateBox = new SearchBox(nullptr, "DisassemblyLocateEdit:flat", SearchBox::ClearButton);
    m_locateBox->setObjectName(QStringLiteral("DisassemblyLocateEdit:flat"));
    registerObjectName(m_locateBox);
    bool placed = false;
    if (GUIBuilder *builder = GUIBuilder::instance())
        placed = builder->build(toolBar(), QStringLiteral("DisassemblyWindowStrip"));
    // Without the strip's definition the box still has its place.
    if (!placed || !m_locateBox->parent())
        toolBar()->rowLayout()->addWidget(m_locateBox, 1);
    m_view = new DisassemblyCodeEdit(this, "");
    boxLayout()->addWidget(m_view, 100);
    setFocusProxy(m_view);
    // Reset before following the caret: the window may be made while the
    // main window is still being made, when nothing may ask it for its
    // debugger.
    reset();
    connect(m_view, &CodeEdit::finished, this, &DisassemblyWindow::updateLocation);
    connect(m_locateBox->lineEdit(), &QLineEdit::returnPressed, this, &DisassemblyWindow::locate);
}

// This body runs before QWidget deletes its children, so a box that has a parent is left to that
// parent.
DisassemblyWindow::~DisassemblyWindow()
{
    // The box may sit in the strip or be ours alone.
    if (!m_locateBox->parent())
        delete m_locateBox;
}

QString DisassemblyWindow::defaultDockSite(const QString &, const QString &perspective)
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockLeftTop") : QStringLiteral("DockLeftTop");
}

QString DisassemblyWindow::hintText() const
{
    return m_locateBox->lineEdit()->hintText();
}

void DisassemblyWindow::setHint(const QString &text)
{
    if (hintText() != text)
        m_locateBox->setHintText(text);
}

void DisassemblyWindow::reset()
{
    m_view->setExecutionLine(-1);
    m_view->clear();
    setHint(disassemblyLocationHintText);
}

// The text is read first because the box is emptied at the end, also when the evaluation failed.
// With blank text or no debugger the view stays where it is.
void DisassemblyWindow::locate()
{
    const QString text = m_locateBox->lineEdit()->text().simplified();
    DebugWindowHost *host = debugWindowHost();
    SymbolicDebuggerInterface *debugger = host->debugger();
    if (!text.isEmpty() && debugger) {
        // A text that does not parse shows nothing; any other failure ends
        // as the main window's error text, never in the event loop.
        runDebugWindowAction([&] {
            // Caught inside the action, so a parse error never reaches the outer guard, which
            // would show it as an error text.
            try {
                DebugValue value;
                debugger->evaluate(host->currentDebugContext(), text, value);
                m_view->showAddress(value.rawBits(), false);
            } catch (const ParserException &) {
            }
        });
    }
    m_locateBox->lineEdit()->clear();
    m_view->setFocus(Qt::OtherFocusReason);
}

void DisassemblyWindow::updateLocation()
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (!debugger)
        return;
    const int count = m_view->numberOfLines();
    for (int line = m_view->caretModel().position().line; line < count; ++line) {
        const qint64 address = m_view->lineAddress(line);
        if (address == -1)
            continue;
        QString name;
        quint64 start = 0;
        debugger->functionAt(quint64(address), name, start);
        setHint(disassemblyLocationHint(name, start, quint64(address)));
        return;
    }
}

QWidget *makeDisassemblyWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new DisassemblyWindow(title, QIcon(*disassemblyPixmap()), windowName, parent, windowName);
}
