/*
 * Lays out a path line with its buttons and carries the text between the line and the bound
 * setting. The constructor fills the line once, typing and browse() change just the line, and
 * accept() writes it back. open() and text() read the line as it stands, so they also see edits
 * not yet accepted.
 */
#include "widgets/inputs/patheditpropertyacceptor.h"

#include "icons/images.h"
#include "project/propertyvalue.h"
#include "support/gui/guihost.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A null pixmap leaves a button with its text alone. With an icon, a tool button by default shows
// no text, so the tool tip repeats it.
QToolButton *makeButton(QWidget *parent, const QPixmap *pixmap, const QString &text)
{
    auto *button = new QToolButton(parent);
    if (pixmap)
        button->setIcon(QIcon(*pixmap));
    button->setText(text);
    button->setToolTip(text);
    return button;
}

} // namespace

PathEditPropertyAcceptor::PathEditPropertyAcceptor(int selectDirectory, bool showOpen, const QString &filter,
                                                   const QString &caption, QWidget *parent, PropertyValue *value)
    : QWidget(parent), PropertyAcceptorInterface(value), m_selectDirectory(selectDirectory), m_filter(filter),
      m_caption(caption), m_lineEdit(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_lineEdit, 10);
    m_browseButton = makeButton(this, selectInExplorerPixmap(), QStringLiteral("Browse"));
    connect(m_browseButton, &QToolButton::clicked, this, &PathEditPropertyAcceptor::browse);
    layout->addWidget(m_browseButton);
    if (showOpen) {
        m_openButton = makeButton(this, openPixmap(), QStringLiteral("Open"));
        connect(m_openButton, &QToolButton::clicked, this, &PathEditPropertyAcceptor::open);
        layout->addWidget(m_openButton);
    }
    if (value) {
        m_lineEdit->setText(value->stringValue());
        setWhatsThis(value->description());
    }
}

void PathEditPropertyAcceptor::accept()
{
    if (PropertyValue *value = propertyValue())
        value->setStringValue(m_lineEdit->text());
}

QString PathEditPropertyAcceptor::text() const
{
    return m_lineEdit->text();
}

// Hides QWidget::setEnabled(), which is not virtual: a call through a QWidget pointer switches the
// whole widget instead of its children one by one.
void PathEditPropertyAcceptor::setEnabled(bool on)
{
    m_lineEdit->setEnabled(on);
    m_browseButton->setEnabled(on);
    if (m_openButton)
        m_openButton->setEnabled(on);
}

void PathEditPropertyAcceptor::browse()
{
    const QString start = m_lineEdit->text();
    // Any nonzero m_selectDirectory picks the directory dialog, which does not use m_filter.
    const QString chosen = m_selectDirectory
                               ? QFileDialog::getExistingDirectory(this, m_caption, start, QFileDialog::ShowDirsOnly)
                               : QFileDialog::getOpenFileName(this, m_caption, start, m_filter);
    if (!chosen.isEmpty())
        m_lineEdit->setText(chosen);
}

void PathEditPropertyAcceptor::open()
{
    guiHost()->openFile(m_lineEdit->text());
}
