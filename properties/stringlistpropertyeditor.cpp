/*
 * Edits multi-line properties in a shared text area, with one list item or script line to a line.
 * createEditingWidget turns the stored value into lines and value() joins the edited lines again,
 * with escaping and clean-up for lists and plain line feeds for scripts. Both subclass
 * constructors call createLayout before they set the focus, because the text area does not exist
 * until then.
 */
#include "properties/stringlistpropertyeditor.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/macros/escapedlist.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/pathlistedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

void TextAreaPropertyEditor::addTextArea(QGridLayout *grid, int row, const QStringList &lines)
{
    grid->addWidget(leftLabel(labelText()), row, 0, 1, 2);
    m_textArea = new QPathListEdit(mainFrame());
    m_textArea->setObjectName(QStringLiteral("property-text-area"));
    m_textArea->editor()->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textArea->setPaths(lines);
    grid->addWidget(m_textArea, row + 1, 0, 1, 2);
}

StringListPropertyEditor::StringListPropertyEditor(PropertyValue *value, QWidget *parent, const char *name)
    : TextAreaPropertyEditor(value, parent, name, "String List Property Editor")
{
    createLayout(true, false);
    textArea()->editor()->setFocus(Qt::OtherFocusReason);
}

void StringListPropertyEditor::createEditingWidget(QGridLayout *grid, int row)
{
    const QStringList items = propertyValue() ? propertyValue()->listValue() : QStringList();
    addTextArea(grid, row, items);
}

QString StringListPropertyEditor::value() const
{
    const PropertyClass *definition = propertyValue() ? propertyValue()->propertyClass() : nullptr;
    // Without a definition the items are trimmed. Lines " a ", "" and "b" then give the items "a"
    // and "b"; when white space is kept, the first stays " a " and a line of blanks counts as an
    // item.
    const bool trims = !definition || definition->trimsListItems();
    QStringList items;
    for (const QString &line : textArea()->paths()) {
        const QString item = trims ? line.trimmed() : line;
        if (!item.isEmpty())
            items.append(item);
    }
    // Joining with escapes keeps an item that contains ';' in one piece when the list is read
    // back.
    return joinEscapedList(items);
}

JavaScriptPropertyEditor::JavaScriptPropertyEditor(PropertyValue *value, QWidget *parent, const char *name)
    : TextAreaPropertyEditor(value, parent, name)
{
    createLayout(false, false);
    textArea()->editor()->setFocus(Qt::OtherFocusReason);
}

void JavaScriptPropertyEditor::createEditingWidget(QGridLayout *grid, int row)
{
    const QString script = textOrDefault(propertyValue());
    addTextArea(grid, row, script.split(QLatin1Char('\n')));
}

QString JavaScriptPropertyEditor::value() const
{
    return textArea()->paths().join(QLatin1Char('\n'));
}
