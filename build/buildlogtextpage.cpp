#include "build/buildlog.h"

#include "console/diagnostictextlogwidget.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"

#include <algorithm>

// The text page keeps its own copy of the model's text lines: each line the
// model finishes is echoed into the page with its build slot, kind and
// diagnostic, and each line the model's memory budget drops leaves the page
// through the page's own trimming, so its building-thread order stays whole.

namespace {

// A finished line as the page's echo takes it: the model wrote it with the
// slot's "N> " before and the attribute reset after, which the echo adds
// again.
QString echoedText(const BuildLogTextLine &line)
{
    QString text = line.text();
    if (line.builderIndex >= 1) {
        const QString prefix = QString::number(line.builderIndex) + QStringLiteral("> ");
        if (text.startsWith(prefix))
            text.remove(0, prefix.size());
    }
    static const QString reset = QStringLiteral("\x1b[0m");
    if (text.endsWith(reset))
        text.chop(reset.size());
    return text;
}

int echoFlags(const BuildLogTextLine &line)
{
    if (line.kind == BuildLogTextLine::Command)
        return DiagnosticTextLogWidget::CommandLineFlag;
    if (line.kind == BuildLogTextLine::Summary)
        return DiagnosticTextLogWidget::AlwaysShownFlag;
    return 0;
}

} // namespace

void BuildLog::makeTextPage()
{
    m_textView->setObjectName(QStringLiteral("build-log-text-view"));
    // The order is enabled before the buttons, which apply the stored order.
    m_textView->setLineOrderEnabled(true);
    m_textView->setShowFilterButtons(true);
    connect(m_textView, &DiagnosticTextLogWidget::locateBookmark, this, &BuildLog::locateBookmark);
    connect(m_model, &BuildLogModel::textLinesDropped, this, &BuildLog::dropTextPageLines);
    connect(m_model, &BuildLogModel::textLinesAppended, this, &BuildLog::feedTextPage);
    connect(m_model, &BuildLogModel::cleared, this, &BuildLog::clearTextPage);
}

void BuildLog::feedTextPage()
{
    const BuildLogTextLines &lines = m_model->textLines();
    const qint64 dropped = lines.droppedLines();
    const qint64 written = lines.writtenLines();
    // Lines dropped before the page saw them are skipped.
    const qint64 start = std::max(m_textFed, dropped);
    if (start >= written)
        return;
    if (m_textFirstHeld == m_textFed)
        m_textFirstHeld = start;
    // The summary line of dropped lines stands first in the model's list.
    const int offset = dropped > 0 ? 1 : 0;
    m_textView->beginUpdate();
    for (qint64 serial = start; serial < written; ++serial) {
        const BuildLogTextLine &line = lines.at(int(serial - dropped) + offset);
        if (line.kind == BuildLogTextLine::None)
            m_textView->appendText(line.text() + QLatin1Char('\n'));
        else
            m_textView->addPlainOutput(line.builderIndex, echoedText(line), echoFlags(line), line.location());
    }
    m_textView->endUpdate(0);
    m_textFed = written;
}

void BuildLog::dropTextPageLines()
{
    const qint64 gone = std::min(m_model->textLines().droppedLines(), m_textFed) - m_textFirstHeld;
    if (gone <= 0)
        return;
    m_textFirstHeld += gone;
    // The page trims from the top itself (keeping the selection, the top
    // line and its ordered list right); the empty line at the end stays.
    const int held = m_textView->TextLogWidget::lineCount();
    const int keep = std::max(1, held - int(std::min<qint64>(gone, held)));
    const int limit = m_textView->maximumLines();
    m_textView->setMaximumLines(keep);
    m_textView->setMaximumLines(limit);
}

void BuildLog::clearTextPage()
{
    m_textView->clear();
    m_textFirstHeld = 0;
    m_textFed = 0;
}
