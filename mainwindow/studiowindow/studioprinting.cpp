/*
 * Finds the widget to print and takes it through page setup, preview or a printer. Preview and
 * printing share one lookup, which starts at the focus widget and falls back to a docking group's
 * active widget. Page setup writes margins, orientation and page size to the environment settings,
 * and print() reads them afresh when it starts. Dialogs run through two stored runners, and a
 * failure's text leaves as the window's message signal.
 */
#include "mainwindow/studiowindow/studioprinting.h"

#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/commandtarget.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/printing/pagesetupdialog.h"
#include "widgets/printing/printdriver.h"
#include "widgets/printing/printinterface.h"
#include "widgets/printing/printpreviewdialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>

#include <memory>

namespace {

// A margin setting with its field and the dialog's setter and reader.
struct PageSetting
{
    const char *key;
    int PrintSettings::*field;
    void (QTx::QPageSetupDialog::*set)(int);
    int (QTx::QPageSetupDialog::*get)() const;
};

// Both loops in pageSetup() walk this table, so a margin is filled in and stored through the same
// row. A further margin needs its key, field, setter and getter together in one new row.
const PageSetting marginSettings[] = {
    {"Environment/Printing/Left Margin", &PrintSettings::leftMargin, &QTx::QPageSetupDialog::setLeftMargin,
     &QTx::QPageSetupDialog::leftMargin},
    {"Environment/Printing/Right Margin", &PrintSettings::rightMargin, &QTx::QPageSetupDialog::setRightMargin,
     &QTx::QPageSetupDialog::rightMargin},
    {"Environment/Printing/Top Margin", &PrintSettings::topMargin, &QTx::QPageSetupDialog::setTopMargin,
     &QTx::QPageSetupDialog::topMargin},
    {"Environment/Printing/Bottom Margin", &PrintSettings::bottomMargin, &QTx::QPageSetupDialog::setBottomMargin,
     &QTx::QPageSetupDialog::bottomMargin},
};

void storeSetting(const char *key, int value)
{
    // Without a settings object, or without a setting under the key, the value is dropped
    // silently.
    if (!environmentSettings)
        return;
    if (EnvironmentPropertyValue *setting = environmentSettings->setting(QString::fromLatin1(key)))
        setting->setValue(value);
}

int defaultDialogRun(QDialog &dialog)
{
    return dialog.exec();
}

bool defaultPrinterDialogRun(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Whether the margins leave a body of at least one millimetre each way.
bool hasRoomOnPage(const PrintSettings &settings)
{
    // Zero counts as no room: on a page 210 mm wide, left and right margins of 105 mm each leave a
    // width of 0, and the answer is false.
    PrintContext context;
    context.setPage(settings);
    return context.pageRect.width() > 0 && context.pageRect.height() > 0;
}

} // namespace

StudioPrinting::StudioPrinting(StudioWindow *window)
    : QObject(window), m_window(window), m_runDialog(defaultDialogRun),
      m_runPrinterDialog(defaultPrinterDialogRun)
{
    setObjectName(QStringLiteral("StudioPrinting"));
}

PrintInterface *StudioPrinting::printTarget() const
{
    return dynamic_cast<PrintInterface *>(printTargetWidget());
}

// Returns the widget rather than the interface so that print() can hold it in a QPointer, which
// needs a QObject. The fallback passes the same cast as the focus chain, so a non-null result is a
// PrintInterface.
QWidget *StudioPrinting::printTargetWidget() const
{
    // A web view of the IDE would be printed as a web page before anything
    // else; the IDE has none yet.
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (dynamic_cast<PrintInterface *>(widget))
            return widget;
    }
    const WindowGroup *group = commandWindowGroup(*m_window);
    QWidget *active = group ? group->activeWidget() : nullptr;
    return dynamic_cast<PrintInterface *>(active) ? active : nullptr;
}

void StudioPrinting::pageSetup()
{
    const PrintSettings settings = PrintSettings::fromEnvironment();
    auto dialog = std::make_unique<QTx::QPageSetupDialog>(m_window);
    for (const PageSetting &row : marginSettings)
        ((*dialog).*row.set)(settings.*row.field);
    // 0 is portrait and any other value landscape, which fits the number stored below, as
    // QPageLayout::Portrait is 0.
    dialog->setOrientation(settings.orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    dialog->setPageSize(settings.pageSize);
    dialog->resize(dialog->minimumSizeHint());
    QCoreApplication::processEvents();
    // Cancelling leaves before the first store, so the settings stay as they were.
    if (m_runDialog(*dialog) != QDialog::Accepted)
        return;
    for (const PageSetting &row : marginSettings)
        storeSetting(row.key, ((*dialog).*row.get)());
    storeSetting("Environment/Printing/Orientation", dialog->orientation());
    storeSetting("Environment/Printing/Page Size", dialog->pageSize());
}

void StudioPrinting::printPreview()
{
    PrintInterface *target = printTarget();
    if (!target)
        return;
    PrintPreviewDialog dialog(target, m_window);
    m_runDialog(dialog);
}

void StudioPrinting::print()
{
    // Events run while the printer's dialog is open: the document may close.
    const QPointer<QWidget> target = printTargetWidget();
    if (!target)
        return;
    const PrintSettings settings = PrintSettings::fromEnvironment();
    // Margins that meet or cross would give the document a body of no or
    // negative size to lay out.
    if (!hasRoomOnPage(settings)) {
        report(QStringLiteral("The margins leave no room on the page"));
        return;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applyPageSettings(*printer, settings);
    // The order matters: the target is tested after the runner returns, since the QPointer may
    // have turned null while the dialog was open.
    if (!m_runPrinterDialog(*printer, m_window) || !target)
        return;
    printDocument(*printer, *dynamic_cast<PrintInterface *>(target.data()), settings,
                  [this](const QString &text) { report(text); });
}

void StudioPrinting::report(const QString &text)
{
    Q_EMIT m_window->message(text);
}

StudioPrinting *studioPrinting(const StudioWindow *window)
{
    // The null name matches a child of any name, so the type alone decides; deeper descendants are
    // not searched.
    return window ? window->findChild<StudioPrinting *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
