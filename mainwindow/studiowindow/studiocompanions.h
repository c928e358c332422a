#pragma once

// The main window's companion windows of the editors, made with the window
// before createGUI connects the commands: the Bookmarks window
// ("BookmarksWindow"), the clipboard ring ("ClipboardRingWindow"), which
// the editors read through setClipboardRing, and the Errors window
// ("ErrorsWindow"), which lists the diagnostics the build log locates. Each
// is registered among the later objects under its window name and placed
// closed at its dock site until shown; the Bookmarks window also keeps its
// rows in the session file. All are children of the main window.

#include "editor/companions/bookmarkswindow.h"
#include "editor/companions/clipboardringwindow.h"
#include "help/errorswindow.h"

#include <QObject>
#include <QPointer>

class StudioDockWindow;
class StudioWindow;

class StudioCompanions : public QObject
{
    Q_OBJECT

public:
    explicit StudioCompanions(StudioWindow *window);
    ~StudioCompanions() override;

    BookmarksWindow *bookmarks() const { return m_bookmarks.data(); }
    ClipboardRingWindow *clipboardRing() const { return m_ring.data(); }
    ErrorsWindow *errors() const { return m_errors.data(); }

private:
    QPointer<BookmarksWindow> m_bookmarks;
    QPointer<ClipboardRingWindow> m_ring;
    QPointer<ErrorsWindow> m_errors;
};
