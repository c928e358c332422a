/*
 * Keeps a path list as the plain text of an editor, joined with line feeds on the way in and split
 * at them on the way out, with no second copy of the list. A combo box that guards its value
 * against stray wheel turns is defined here too.
 */
#include "widgets/inputs/pathlistedit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWheelEvent>

QPathListEdit::QPathListEdit(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_editor(new QPlainTextEdit(this))
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addStretch(100);
    column->addLayout(row);
    column->addWidget(m_editor);
    m_label->hide();
    m_editor->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_editor->setLineWidth(1);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    setFocusProxy(m_editor);
    if (parent)
        setBackgroundRole(parent->backgroundRole());
}

void QPathListEdit::setLabel(const QString &text)
{
    m_label->setText(text);
    m_label->setBuddy(m_editor);
    m_label->show();
}

QString QPathListEdit::labelText() const
{
    return m_label->text();
}

void QPathListEdit::setPaths(const QStringList &paths)
{
    // Empty entries do not survive the round trip: "a", "", "b" reads back through paths() as "a",
    // "b".
    m_editor->setPlainText(paths.join(QLatin1Char('\n')));
}

QStringList QPathListEdit::paths() const
{
    return m_editor->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList QPathListEdit::trimmedPaths() const
{
    QStringList list = paths();
    for (QString &entry : list)
        entry = entry.trimmed();
    return list;
}

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    // StrongFocus takes focus by Tab and click but not by wheel. Under WheelFocus the wheel itself
    // would bring the focus, and the hasFocus() test in wheelEvent() would no longer hold anything
    // back.
    setFocusPolicy(Qt::StrongFocus);
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}
