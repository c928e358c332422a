#pragma once

// The File > Import commands of the product window: each turns a project of
// another IDE into a solution through an importer plug-in (the boundary is
// importprojecthelperfunctions.h). A plug-in is loaded from the
// installation's bin folder under a fixed name for the import kind, never
// from a path any input names; it is loaded for one import and closed at its
// end, as are the helper object and the importer it makes.

#include "mainwindow/product/importprojecthelperfunctions.h"

#include <QObject>
#include <QString>

#include <functional>

class LumoraWindow;
class StudioAction;

// One import command: its kind text, the file dialog's caption and filter,
// and the plug-in's file name in the bin folder.
struct ImportKind
{
    const char *command;
    const char *kind;
    const char *caption;
    const char *filter;
    const char *library;
};

class ProjectImporters : public QObject
{
    Q_OBJECT

public:
    static const ImportKind kinds[6];
    // The host's shared-library suffix the plug-in names end with.
    static const char *const libraryExtension;

    explicit ProjectImporters(LumoraWindow &window);

    // Each command runs the import of its kind.
    void connectCommand(StudioAction *command);
    // The row of a kind text: "Eclipse", "GPDSC", "IAR", any text beginning
    // with "Keil", "Ninja"; null for any other.
    static const ImportKind *kindOf(const QString &kind);
    // The installation's bin folder and the kind's fixed library name; empty
    // for an unknown kind.
    static QString libraryPath(const QString &kind);

    // Asks for the input file, loads the plug-in and has it make an
    // importer; only then closes the open solution and runs the import. A
    // solution it reports is opened and saved.
    void runImport(const QString &kind);

    // The question for the input file (parent, caption, start folder,
    // filter): an empty answer cancels. Tests answer it; an empty function
    // restores the open-file dialog.
    using FileQuestion = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    static void setFileQuestion(FileQuestion question);

private:
    // Where the file question starts: the open solution's folder, else the
    // "Solution Directory" setting.
    QString startDirectory() const;
    // False when the solution stays open (the import then ends).
    bool closeOpenSolution();
    void runPlugin(const QString &kind, const QString &library, const QString &input);

    LumoraWindow &m_window;
};

// The helper the product window hands its plug-ins: errors go to `report`.
class ProductImportHelper : public ImportProjectHelperFunctionsImpl
{
public:
    ProductImportHelper(ProjectSystem *system, std::function<void(const QString &)> report)
        : ImportProjectHelperFunctionsImpl(system), m_report(std::move(report))
    {
    }

    void error(const QString &message) override
    {
        if (m_report)
            m_report(message);
    }
    void reserved1() override {}
    void reserved2() override {}
    void reserved3() override {}
    void reserved4() override {}
    void reserved5() override {}

private:
    std::function<void(const QString &)> m_report;
};
