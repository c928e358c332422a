#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;
class ReportProgress;
class StudioProgressDialog;
class StudioWindow;
struct SupportReportPackage;

// The Help menu's support commands: the support report (the installation
// checked against its manifest, changed environment options, installed
// packages checked against their recorded checksums, crash dumps, an
// overview and the active project's build command lines) opened as an
// untitled "Report%1.txt" document, the About box and the pages of the
// product's web site.
//
// A child of the window, reached through StudioSupportReport::of(window);
// its slots are found on it by name.
class StudioSupportReport : public QObject
{
    Q_OBJECT
public:
    explicit StudioSupportReport(StudioWindow *window);

    static StudioSupportReport *of(const QObject *window);

    // Gathers and writes the whole report; false when the user cancelled
    // the progress dialog (nothing more is written then).
    virtual bool writeSupportReport(QTextStream &out);

    // Called after each unit of work has advanced the progress dialog and
    // before the dialog's events are processed (tests cancel from here).
    using UnitObserver = std::function<void(StudioProgressDialog *dialog, int unit)>;
    void setUnitObserver(UnitObserver observer) { m_unitObserver = std::move(observer); }

public Q_SLOTS:
    void helpSupportReportClicked();
    void helpAboutClicked();
    void helpFAQClicked();
    void helpSuggestionClicked();
    void helpSupportClicked();
    void helpHomePageClicked();

private:
    struct Sections;
    bool checkOptions(Sections &sections, ReportProgress &progress);
    bool checkPackages(const QList<SupportReportPackage> &packages, Sections &sections, ReportProgress &progress);
    void writeOverview(QTextStream &out, const Sections &sections) const;
    void writeBuildCommandLines(QTextStream &out) const;

    StudioWindow *m_window;
    UnitObserver m_unitObserver;
};
