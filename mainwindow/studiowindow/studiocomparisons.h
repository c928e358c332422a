#pragma once

// The comparison dialogs the window's commands open: the binary comparison
// of two files (NewBinaryFileComparison) shows the verification dialog of
// their bytes, made through the "VerifyDiffDialog" later object this class
// registers; "NewFileMerge" asks for two text files and shows them in the
// merge dialog. A child object of the main window.

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QWidget;
class StudioWindow;

// Two files asked for one after the other with the standard open-file
// dialog (no caption, start directory or filter); empty when either was
// cancelled. The comparisons of the window ask with it.
QStringList chooseTwoFiles(QWidget *parent);

class StudioComparisons : public QObject
{
    Q_OBJECT

public:
    explicit StudioComparisons(StudioWindow *window);
    ~StudioComparisons() override;

public Q_SLOTS:
    void newFileMerge();

private:
    StudioWindow *m_window;
};
