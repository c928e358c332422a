#pragma once

// The fixture of the variable view tests: a debugger that delivers scripted
// values through the builder interface and records what is written, a
// concrete view that lists the script's values, fixed scheme colours, and
// environment settings for the test's lifetime.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugwindows/variableview.h"
#include "debugwindows/variableviewitem.h"
#include "properties/propertylistview.h"
#include "support/gui/guihost.h"
#include "support/hexception.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/editor/editorsettings.h"
#include "tests/symbolic/testdebugger.h"

#include <QHash>

#include <functional>

namespace variableviewtest {

using Script = std::function<void(VariableListBuilder *)>;

// Delivers `listing` for a refresh and the script of an expression for an
// evaluation; records assignments as "<expression>=<signed value>/<size>"
// and evaluated texts as they are. Every text evaluates, to nothing, unless
// `results` is given: then only its texts do, to their values.
class ScriptedDebugger : public TestDebugger
{
public:
    ScriptedDebugger() : TestDebugger(nullptr) {}

    Script listing;
    QHash<QString, Script> expressions;
    QStringList assigned;
    QStringList evaluated;
    QHash<QString, DebugValue> results;
    // Every operation fails as a lost target link does.
    bool linkLost = false;

    void locals(Frame *, VariableListBuilder *builder) override
    {
        failIfLinkLost();
        if (listing)
            listing(builder);
    }
    bool evaluateInto(DebugContext *context, const QString &, const QString &expression,
                      VariableListBuilder *builder) override
    {
        failIfLinkLost();
        builder->setContext(*context);
        const Script script = expressions.value(expression);
        if (!script)
            throw ParserException(QStringLiteral("Unknown symbol"));
        script(builder);
        return true;
    }
    bool evaluate(DebugContext *, const QString &text, DebugValue &value) override
    {
        failIfLinkLost();
        evaluated << text;
        if (results.isEmpty())
            return true;
        if (!results.contains(text))
            throw ParserException(QStringLiteral("No symbol \"%1\" in current context.").arg(text));
        value = results.value(text);
        return true;
    }
    void assign(DebugContext *, const QString &expression, const DebugValue &value) override
    {
        failIfLinkLost();
        assigned << QStringLiteral("%1=%2/%3").arg(expression).arg(value.toSigned()).arg(value.size());
    }
    bool canDisplayLists() override { return true; }

private:
    void failIfLinkLost() const
    {
        if (linkLost)
            throw HException("link lost");
    }
};

// Lists the debugger's locals on every refresh.
class ListingView : public VariableView
{
public:
    explicit ListingView(int flags = 0) : VariableView(nullptr, flags) {}
    int refreshes = 0;
    void updateValues(DebugContext *context) override
    {
        ++refreshes;
        refreshRows(context, [this] {
            if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
                debugger->locals(nullptr, this);
        });
    }
};

class SchemeHost : public WindowOnlyGuiHost
{
public:
    SchemeHost() { setGuiHost(this); }
    ~SchemeHost() override { setGuiHost(nullptr); }
    QColor schemeColor(const QString &entry) const override
    {
        if (entry == QLatin1String("Value Changed"))
            return QColor(255, 0, 0);
        if (entry == QLatin1String("Address"))
            return QColor(0, 0, 255);
        return entry == QLatin1String("Value") ? QColor(0, 0, 0) : QColor();
    }
    // The properties dialog lists its values as the main window's does.
    OptionsPropertyList *createOptionsPropertyList(QWidget *parent, const QString &objectName) override
    {
        return PropertyListView::createForOptionsPage(parent, objectName);
    }
    // The text exports asked for: their titles, and the last one's lines.
    QStringList exportTitles;
    QStringList exportedLines;
    void exportToTextEditor(const QString &title, const QStringList &lines) override
    {
        exportTitles << title;
        exportedLines = lines;
    }
};

// Everything a view test needs, made and torn down per test function.
struct Fixture
{
    editortest::TemporarySettings settings;
    SchemeHost scheme;
    TestDebugWindowHost host;
    ScriptedDebugger debugger;
    DebugContext context;

    Fixture()
    {
        host.currentDebugger = &debugger;
        host.context = &context;
        setDebugWindowHost(&host);
    }
    ~Fixture() { setDebugWindowHost(nullptr); }
};

inline VariableViewItem *row(const QTreeWidget &view, int index)
{
    return dynamic_cast<VariableViewItem *>(view.topLevelItem(index));
}

inline VariableViewItem *childRow(const QTreeWidgetItem *parent, int index)
{
    return dynamic_cast<VariableViewItem *>(parent->child(index));
}

// The rows' first-column texts, top level only, in view order.
inline QStringList topLevelNames(const QTreeWidget &view)
{
    QStringList names;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        names << view.topLevelItem(i)->text(0);
    return names;
}

} // namespace variableviewtest
