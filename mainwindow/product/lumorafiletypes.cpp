#include "mainwindow/product/lumorafiletypes.h"

#include "editor/core/codeedit.h"
#include "framework/documents/filetypes.h"
#include "mainwindow/studiowindow/studiofiletypeactions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "stapl/staplrunner.h"
#include "support/path.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

namespace {

constexpr int disassemblyKind = 2;

LoadFileDisassemblyFactory &registeredFactory()
{
    static LoadFileDisassemblyFactory factory;
    return factory;
}

// The types act on the IDE's one main window.
StudioWindow *window()
{
    return ::mainWindow;
}

} // namespace

MemoryMapFileType::MemoryMapFileType(FileTypeHandler *handler)
    : FileType(QString(), false, Edit, Edit, true, handler, nullptr, NoLanguage, QString())
{
}

LoadFileFileType::LoadFileFileType(FileTypeHandler *handler, int defaultIconChoice, const QString &displayName,
                                   const char *formatName)
    : FileType(displayName, defaultIconChoice != 0, Disassemble | Edit | Load, Edit, false, handler, nullptr,
               NoLanguage, QString()),
      m_formatName(formatName)
{
}

bool LoadFileFileType::disassemble(const Path &file, ProjectElement *element)
{
    StudioWindow *window = ::window();
    if (!window)
        return false;
    if (CodeEdit *open = window->findCodeEdit(file, disassemblyKind)) {
        window->focusWindow(open);
        return true;
    }
    const LoadFileDisassemblyFactory &factory = registeredFactory();
    CodeEdit *view = factory ? factory(window, file, m_formatName, element, window->buildConfiguration()) : nullptr;
    if (!view)
        return false;
    view->setWindowTitle(file.fileName());
    window->addEditor(view, nullptr);
    return true;
}

STAPLScriptFileType::STAPLScriptFileType(FileTypeHandler *handler)
    : FileType(QString(), false, Edit | Run, Edit, true, handler, nullptr, NoLanguage, QString())
{
}

bool STAPLScriptFileType::run(const Path &file, ProjectElement *)
{
    QString text;
    StudioWindow *window = ::window();
    QString reason;
    if (!readSTAPLScriptFile(file.toString(), &text, &reason)) {
        StudioMessageBox::message(StudioMessageBox::Critical, window, QString(), QStringLiteral("Can't open file"),
                                  QStringLiteral("%1\n\nCan't open file for reading: %2.").arg(file.toString(), reason),
                                  int(StudioDialog::Ok));
        return false;
    }
    if (window)
        window->runScript(file, text);
    return true;
}

void setLoadFileDisassemblyFactory(LoadFileDisassemblyFactory factory)
{
    registeredFactory() = std::move(factory);
}

const LoadFileDisassemblyFactory &loadFileDisassemblyFactory()
{
    return registeredFactory();
}

FileTypeHandler *windowFileTypeHandler(StudioWindow &window)
{
    FileTypeHandler *handler = window.findChild<StudioFileTypeActions *>(QString(), Qt::FindDirectChildrenOnly);
    return handler ? handler : &window;
}

QStringList registerLumoraFileTypes(StudioWindow &window, FileTypes &types)
{
    FileTypeHandler *handler = windowFileTypeHandler(window);
    struct Row
    {
        const char *key;
        int defaultIconChoice;
        const char *displayName;
        const char *format;
    };
    static constexpr Row loadFiles[] = {
        {"bin", 1, "Binary load file", "bin"},
        {"rom", 1, "Binary load file", "bin"},
        {"hex", 0, "Intel Hex load file", "ihex"},
        {"lst", 0, "Hex load file", "hex"},
        {"txt", 0, "TI Hex load file", "tihex"},
        {"s19", 0, "Motorola S-Record load file", "srec"},
        {"srec", 0, "Motorola S-Record load file", "srec"},
    };
    QStringList keys{QStringLiteral("Board_Memory_Definition_File")};
    types.registerExtension(keys.first(), new MemoryMapFileType(handler));
    for (const Row &row : loadFiles) {
        keys << QLatin1String(row.key);
        types.registerExtension(keys.last(), new LoadFileFileType(handler, row.defaultIconChoice,
                                                                  QLatin1String(row.displayName), row.format));
    }
    for (const char *key : {"stp", "stapl", "jam"}) {
        keys << QLatin1String(key);
        types.registerExtension(keys.last(), new STAPLScriptFileType(handler));
    }
    return keys;
}
