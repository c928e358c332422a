#pragma once

// The one tool tip of all code editors (made on first use, a child of the
// main window): hover texts, diagnostics and links of a spot. It remembers
// the editor and position it shows; its "quickfix" link runs that editor's
// quick fix there. Other links come from outside text (a language server's
// hover), so only file, http and https links go on to the host; IDE links
// ("action://", "sw://") are dropped.

#include "editor/document/codeeditposition.h"
#include "widgets/menus/studiotooltip.h"

#include <QPointer>

class CodeEdit;

class CodeEditToolTip : public StudioToolTip
{
    Q_OBJECT

public:
    explicit CodeEditToolTip(QWidget *parent = nullptr);

    // The program's tool tip, made on first use.
    static CodeEditToolTip *instance();
    // Remembers the editor and position, then shows the text.
    static void showEditorTip(CodeEdit *editor, const QPoint &globalPos, const QString &text, QWidget *widget,
                              const QRect &hotRect, const CodeEditBufferPosition &position);
    // The same on a given tip.
    static void showFor(CodeEditToolTip *tip, const QPoint &globalPos, const QString &text, QWidget *widget,
                        const QRect &hotRect, CodeEdit *editor, const CodeEditBufferPosition &position);
    // Whether a link of a tool tip may be followed.
    static bool isFollowedLink(const QString &link);

    CodeEdit *editor() const { return m_editor; }
    CodeEditBufferPosition position() const { return m_position; }

public Q_SLOTS:
    void linkActivated(const QString &link) override;

private:
    QPointer<CodeEdit> m_editor;
    CodeEditBufferPosition m_position;
};
