/*
 * Takes two file names and hands the decoded lines of both files to a difference display. Return
 * in either field, refresh() and swapFiles() all end in recompare(), which reads both files from
 * disk again through readLines(). Stepping between changes and choosing the arrangement are passed
 * straight on to the display, whose note and message signals are re-emitted here.
 */
#include "editor/companions/diffdocument.h"

#include "editor/companions/diffdisplaywidget.h"
#include "editor/document/codedocument.h"
#include "support/inputfile.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QFile>
#include <QHBoxLayout>
#include <QStringDecoder>
#include <QVBoxLayout>

DiffDocument::DiffDocument(QWidget *parent, const char *name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_leftFileSelector = makeSelector("diff-file1-line-edit:flat", tr("First file"));
    m_rightFileSelector = makeSelector("diff-file2-line-edit:flat", tr("Second file"));
    row->addWidget(m_leftFileSelector, 10);
    row->addSpacing(15);
    row->addWidget(m_rightFileSelector, 10);
    layout->addLayout(row);
    m_display = new DiffDisplayWidget(this);
    layout->addWidget(m_display, 100);

    setTabOrder(m_leftFileSelector, m_rightFileSelector);
    // Return moves the focus to the other field, so two names can be typed in a row. The slots
    // also compare, which does nothing while either name is empty.
    connect(m_leftFileSelector->lineEdit(), &QLineEdit::returnPressed, this, &DiffDocument::focusRightEdit);
    connect(m_rightFileSelector->lineEdit(), &QLineEdit::returnPressed, this, &DiffDocument::focusLeftEdit);
    connect(m_display, &DiffDisplayWidget::note, this, &DiffDocument::note);
    connect(m_display, &DiffDisplayWidget::message, this, &DiffDocument::message);
    setFocusProxy(m_leftFileSelector);
    setAutoFillBackground(true);
}

FileSelectorComboBox *DiffDocument::makeSelector(const char *name, const QString &hint)
{
    auto *selector = new FileSelectorComboBox(0, this, name);
    selector->lineEdit()->setHintText(hint);
    return selector;
}

std::optional<QStringList> DiffDocument::readLines(const QString &fileName)
{
    // Through the input gate: a file named for a comparison may be a pipe
    // or a device.
    QByteArray bytes;
    // An empty result means the read succeeded. A failed read gives none, which callers can tell
    // from the empty list of an empty file.
    if (!readRegularFile(fileName, bytes, CodeDocument::maximumFileSize).isEmpty())
        return std::nullopt;
    // Removing the bytes before decoding is sound because UTF-8 never uses this value inside a
    // longer sequence. A lone CR goes too: "a\rb\r\n" gives "ab" and an empty last line.
    bytes.removeIf([](char c) { return c == '\r'; });
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // split() would turn an empty text into one empty line, so a file without content is answered
    // here.
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char('\n'));
}

void DiffDocument::recompare()
{
    const QString leftName = m_leftFileSelector->fileName();
    const QString rightName = m_rightFileSelector->fileName();
    if (leftName.isEmpty() || rightName.isEmpty())
        return;
    const std::optional<QStringList> left = readLines(leftName);
    if (!left)
        return;
    const std::optional<QStringList> right = readLines(rightName);
    if (!right)
        return;
    // Reached only with both lists in hand, so a failed read on either side leaves the displayed
    // pair whole.
    m_display->setLines(*left, *right);
}

void DiffDocument::refresh()
{
    recompare();
}

// Fills in the field without comparing, so both names can be set before one refresh().
void DiffDocument::setLeftFileName(const QString &name)
{
    m_leftFileSelector->setFileName(name);
}

void DiffDocument::setRightFileName(const QString &name)
{
    m_rightFileSelector->setFileName(name);
}

void DiffDocument::swapFiles()
{
    const QString left = m_leftFileSelector->fileName();
    m_leftFileSelector->setFileName(m_rightFileSelector->fileName());
    m_rightFileSelector->setFileName(left);
    recompare();
}

void DiffDocument::focusLeftEdit()
{
    m_leftFileSelector->setFocus(Qt::OtherFocusReason);
    recompare();
}

void DiffDocument::focusRightEdit()
{
    m_rightFileSelector->setFocus(Qt::OtherFocusReason);
    recompare();
}

void DiffDocument::nextDifference()
{
    m_display->nextDifference();
}

void DiffDocument::prevDifference()
{
    m_display->prevDifference();
}

void DiffDocument::viewSideBySide()
{
    m_display->viewSideBySide();
}

void DiffDocument::viewAboveAndBelow()
{
    m_display->viewAboveAndBelow();
}
