#pragma once

#include "support/sectionlines.h"
#include "widgets/dialogs/studiodialog.h"

#include <QStringList>

class QAction;
class QToolBar;
class SimpleTextDiffWidget;

// The window of the verification and data comparisons: expected and read
// data side by side, compared line by line, with a tool bar stepping through
// the differing lines. Not modal.
class VerifyDiffDialog : public StudioDialog
{
    Q_OBJECT

public:
    VerifyDiffDialog(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                     const QStringList &leftLines, const QStringList &rightLines);
    // The sections of both sides as hexadecimal dumps (formatSectionLines)
    // with addresses of `addressDigits` digits.
    VerifyDiffDialog(const QString &leftTitle, const std::vector<ByteSection> &leftSections,
                     const QString &rightTitle, const std::vector<ByteSection> &rightSections, int addressDigits,
                     QWidget *parent = nullptr);

    SimpleTextDiffWidget *diffWidget() const { return m_diffWidget; }
    QToolBar *toolBar() const { return m_toolBar; }

protected:
    // The tool bar and the comparison, stored as diffWidget().
    void createWidgets(const QString &leftTitle, const QString &rightTitle);

private:
    QToolBar *m_toolBar = nullptr;
    SimpleTextDiffWidget *m_diffWidget = nullptr;
};
