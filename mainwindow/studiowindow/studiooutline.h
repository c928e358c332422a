#pragma once

// The main window's Outline window ("OutlineWindow", docked closed at the
// left) and HTML preview window ("HTMLPreviewWindow", closed at the right),
// made with the window before createGUI connects the commands and
// registered among the later objects under their window names. Both follow
// the current code editor; their pages' links go to the window's links as
// untrusted (the pages show the user's documents).

#include "editor/companions/windows/htmlpreviewwindow.h"
#include "editor/companions/windows/outlinewindow.h"

#include <QObject>
#include <QPointer>

class StudioWindow;

class StudioOutline : public QObject
{
    Q_OBJECT

public:
    explicit StudioOutline(StudioWindow *window);
    ~StudioOutline() override;

    OutlineWindow *outline() const { return m_outline.data(); }
    HTMLPreviewWindow *preview() const { return m_preview.data(); }

private:
    QPointer<OutlineWindow> m_outline;
    QPointer<HTMLPreviewWindow> m_preview;
};
