#pragma once

#include "widgets/dialogs/studiodialog.h"
#include "widgets/inputs/debugsearchfilemap.h"

#include <QStringList>

class PathMapEdit;
class QCheckBox;
class QPathListEdit;

// "Debug Search Paths": edits where the debugger looks for the source files
// that debug information names: the global search path, the project
// session's search path, the session's file map and whether matching root
// directories are used. The caller hands the current values in and, when
// the dialog is accepted, reads the edited ones back.
class DebugSearchPathDialog : public StudioDialog
{
    Q_OBJECT

public:
    DebugSearchPathDialog(const QStringList &globalPath, const QStringList &sessionPath,
                          const DebugSearchFileMap &fileMap, bool useMatchingRootDirectories,
                          QWidget *parent = nullptr, const char *name = nullptr);

    // The edited lists, blank lines dropped.
    QStringList globalSearchPath() const;
    QStringList sessionSearchPath() const;
    // The edited map with its learned root pairs.
    const DebugSearchFileMap &fileMap() const;
    bool useMatchingRootDirectories() const;

    QPathListEdit *globalEditor() const { return m_global; }
    QPathListEdit *sessionEditor() const { return m_session; }
    PathMapEdit *fileMapEditor() const { return m_map; }
    QCheckBox *matchingRootsBox() const { return m_matchingRoots; }

private:
    QPathListEdit *m_global = nullptr;
    QPathListEdit *m_session = nullptr;
    PathMapEdit *m_map = nullptr;
    QCheckBox *m_matchingRoots = nullptr;
};
