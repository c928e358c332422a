#pragma once

#include <QPixmap>
#include <QString>

class FileType;
class Path;
class ProjectElement;

// The object that carries out the actions of file types (the main window).
// Each operation answers true when it carried the action out; the defaults
// answer false.
class FileTypeHandler
{
public:
    virtual ~FileTypeHandler() = default;
    virtual bool onFileView(FileType *type, const Path &file, ProjectElement *element);
    virtual bool onFileDisassemble(FileType *type, const Path &file, ProjectElement *element);
    // An action without a bit of its own; nothing selects it by default.
    virtual bool extraAction(FileType *type, const Path &file, ProjectElement *element);
    virtual bool onFileEdit(FileType *type, const Path &file, ProjectElement *element);
    virtual bool onFileLoad(FileType *type, const Path &file, ProjectElement *element);
    virtual bool onFileRun(FileType *type, const Path &file, ProjectElement *element);
    virtual bool onFileCompile(FileType *type, const Path &file, ProjectElement *element);
    virtual bool onFileBuild(FileType *type, const Path &file, ProjectElement *element);
};

// One kind of file for the user interface: display name, icon, binary or
// text, language, the actions it offers (bits below) and which of them it
// prefers. Actions go to the handler unless a subclass carries them out.
class FileType
{
public:
    enum Action {
        View = 0x01,
        Disassemble = 0x02,
        Edit = 0x04,
        Load = 0x08,
        Run = 0x10,
        Compile = 0x20,
        Build = 0x40,
    };

    // Language kinds for the editor's language features.
    enum LanguageKind { NoLanguage = 0, CLanguage = 1, CppLanguage = 2, AssemblyLanguage = 3 };

    // A null image selects the binary-file image for a binary type, else the
    // plain-file image. `flag` is stored for the types' users; nothing here
    // reads it. The handler is not owned and may be null.
    FileType(const QString &name, bool binary, int actions, int defaultAction, bool flag, FileTypeHandler *handler,
             const QPixmap *image, int languageKind, const QString &typeName);
    virtual ~FileType();

    FileType(const FileType &) = delete;
    FileType &operator=(const FileType &) = delete;

    QString name() const { return m_name; }
    bool isBinary() const { return m_binary; }
    QPixmap *pixmap() { return &m_pixmap; }
    int actions() const { return m_actions; }
    bool flag() const { return m_flag; }
    FileTypeHandler *handler() const { return m_handler; }
    int languageKind() const { return m_languageKind; }
    // "C", "C++", "Header", "Assembly" or empty: the name by which a
    // project's per-file type setting refers to the type.
    QString typeName() const { return m_typeName; }
    void addActions(int bits) { m_actions |= bits; }

    // "View", "Disassemble", ... for one action bit; empty for 0, for other
    // values and for combinations.
    static QString actionName(int bit);

    virtual int defaultAction() const { return m_defaultAction; }
    // The one action bit doDefaultAction runs; 0 when none is offered.
    int chosenDefaultAction() const;
    // The first offered default action in the order Disassemble, View,
    // Edit, Load, Run, Compile, Build; false without a call when none.
    virtual bool doDefaultAction(const Path &file, ProjectElement *element);
    virtual bool disassemble(const Path &file, ProjectElement *element);
    virtual bool extraAction(const Path &file, ProjectElement *element);
    virtual bool view(const Path &file, ProjectElement *element);
    virtual bool edit(const Path &file, ProjectElement *element);
    virtual bool load(const Path &file, ProjectElement *element);
    virtual bool run(const Path &file, ProjectElement *element);
    virtual bool compile(const Path &file, ProjectElement *element);
    virtual bool build(const Path &file, ProjectElement *element);
    // Whether the file's content identifies it as this type.
    virtual bool matchesContent(const Path &file);

private:
    QString m_name;
    bool m_binary;
    QPixmap m_pixmap;
    int m_actions;
    int m_defaultAction;
    bool m_flag;
    FileTypeHandler *m_handler;
    int m_languageKind;
    QString m_typeName;
};

// "Executable File": Windows PE executables, recognised by their header
// ("MZ", the 32-bit little-endian offset at byte 60, "PE\0\0" there).
class PEFileType : public FileType
{
public:
    PEFileType(int actions, int defaultAction, bool flag, FileTypeHandler *handler);
    bool matchesContent(const Path &file) override;
};
