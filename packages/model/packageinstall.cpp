// The install and remove engine of the package system.

#include "packages/model/packageinstall.h"

#include "packages/archive/packagearchive.h"
#include "packages/model/installedpackages.h"
#include "packages/model/packagedescriptionfile.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "support/archiveentryname.h"
#include "support/compressedfile.h"
#include "support/digests.h"
#include "support/filesystem.h"
#include "support/hexception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {

const QString globalMacrosKey = QStringLiteral("Environment/Macros/Global Macros");
const QString sourceDirectoryKey = QStringLiteral("Environment/Package/Source Directory");
const char *const recommendation = "We recommend that you terminate the installation as it is unlikely that the\n"
                                   "package will function correctly.\n";
const QString recommendationHtml =
    QStringLiteral("</p><p>We recommend that you terminate the installation as it is unlikely that the package will "
                   "function correctly.</p><p>Click <b>Cancel</b> to cancel the installation or <b>OK</b> to "
                   "continue.</p>");

// A cancel or refusal: the installation returns false at once.
struct Cancelled {
};

// Archive names may use either separator. Turning backslashes into slashes first lets the name
// check, the suffix tests and the joined target paths all work on one form, so "src\a.c" and
// "src/a.c" give the same key in the file map.
QString entryPath(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// The test is case-sensitive and looks only at the end of the name. It decides two things that
// must agree: extraction leaves such an entry out, and deletion looks for it below the packages
// directory instead of the package's own base.
bool endsWithDescription(const QString &name)
{
    return name.endsWith(QLatin1String("_package.xml"));
}

// The checksum of the file as written (read in pieces; only a regular
// file is read), 0 when it cannot be read.
quint32 writtenCrc(const QString &path)
{
    uint32_t crc = 0;
    fileCrc32(path, &crc);
    return crc;
}

QString linkTargetOf(PackageArchive &archive, PackageArchiveFile *entry)
{
    // The top four mode bits hold the POSIX file type, and 0xA000 is a symbolic link. An ordinary
    // entry yields a null string, which the caller passes on to the name check as "no link".
    if ((entry->mode() & 0xF000) != 0xA000)
        return {};
    // Read before any budget is checked.
    if (entry->size() > PackageArchive::maxLinkTarget)
        throw HException(QStringLiteral("unsafe symbolic link ") + entryPath(entry->name()));
    const QString target = QString::fromUtf8(archive.fileContents(entry));
    // Null is reserved for entries that are not links, so a link without any target text is turned
    // into a non-null empty string and is still checked as a link.
    return target.isNull() ? QStringLiteral("") : target;
}

QString recordBase(const PackageSystemPackageInfo &record, const MacroTable &macros)
{
    // The stored directory may still contain macros and is expanded on each call, so the result
    // follows the current macro values. A record without a directory falls back to the packages
    // directory, as chooseInstallationDirectory does for a description that names none.
    const QString base = macros.expandMacros(record.installationDirectory);
    return base.isEmpty() ? macros.expandMacros(QStringLiteral("$(PackagesDir)")) : base;
}

// Deletes the recorded files (but those named in `keep`) below the base,
// descriptions below the packages directory, then the folders that leaves
// empty up to one that holds something else; the two base folders stay.
// A recorded name that could not have been installed is no file of the
// package. `step` follows each recorded name.
void deleteRecordedFiles(const QMap<QString, quint32> &files, const QMap<QString, quint32> &keep, const QString &base,
                         const QString &destination, const std::function<void(int, int)> &step)
{
    // Folders are only collected while files are deleted and are visited afterwards, once each.
    // Trying to remove them inside the first loop would find most of them still holding files that
    // come later in the map.
    QStringList folders;
    int done = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString name = entryPath(it.key());
        // The map key is compared as recorded, while the check and the path use the slash form. A
        // skipped name still counts as a step, so progress reaches the total.
        if (!keep.contains(it.key()) && checkArchiveEntryName(name).isEmpty()) {
            const QString path = (endsWithDescription(name) ? destination : base) + QLatin1Char('/') + name;
            const QString folder = QFileInfo(path).absolutePath();
            if (!folders.contains(folder))
                folders.append(folder);
            QFile::remove(path);
        }
        if (step)
            step(int(files.size()), ++done);
    }
    // Both bases are made absolute and cleaned because the climb below compares plain strings. A
    // trailing slash or a ".." in either would keep the stop condition from matching.
    const QString keepBase = QDir::cleanPath(QFileInfo(base).absoluteFilePath());
    const QString keepDestination = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    for (QString folder : std::as_const(folders)) {
        folder = QDir::cleanPath(folder);
        // The rmdir call is part of the condition, so a folder that cannot be removed ends the
        // climb instead of repeating it. With base /p/tool and the file src/a/b.c, the loop tries
        // /p/tool/src/a, then /p/tool/src, and stops at /p/tool.
        while (folder != keepBase && folder != keepDestination && folder != QLatin1String("/")
               && QFileInfo(folder).isDir() && QDir(folder).isEmpty() && QDir().rmdir(folder))
            folder = folder.left(folder.lastIndexOf(QLatin1Char('/')));
    }
}

// One installation: its answers, its file map and its questions.
class Installation
{
public:
    Installation(PackageSystem &system, PackageInstallOptions &options) : m_system(system), m_options(options) {}

    // Returns true once the new package is recorded. It never returns false itself: a cancel
    // leaves as Cancelled and a failure as an HException, and PackageSystem::install turns both
    // into false.
    bool run();

private:
    void checkEntryNames();
    void checkEntrySizes(bool legacy);
    // What an entry read whole may take.
    quint64 textBudget() const { return std::min(m_options.textBudget, m_options.entryBudget); }
    QString chooseInstallationDirectory(PackageDescriptionFile &description);
    void checkRequirement(const ProductRequirement &requirement);
    void refuseIncompatible(const QList<QByteArray> &consoleLines, const QString &html);
    void extractEntries(bool legacy);
    void extractEntry(PackageArchiveFile *entry, bool legacy);
    bool shouldOverwrite(const QString &target);
    void writeEntry(PackageArchiveFile *entry, const QString &name, bool legacy);
    quint32 writeWhole(PackageArchiveFile *entry, const QString &name, bool legacy);
    quint32 writeStreamed(PackageArchiveFile *entry, const QString &name);
    void keepDescription(PackageDescriptionFile &description);

    // Console: true for yes; the end of the input is No.
    bool askContinue();
    void cancelledBox(const QString &heading, const QString &text);
    int ask(const PackageUi::Message &box);
    void print(const QByteArray &text);

    PackageSystem &m_system;
    PackageInstallOptions &m_options;
    std::unique_ptr<PackageArchive> m_archive;
    QString m_directory;
    QString m_keptPath;
    // Maps each slash-form entry name to its checksum. It becomes the installed_file list of the
    // kept description, and it also protects files of the same name when the old installation is
    // deleted.
    QMap<QString, quint32> m_files;
    // The installation it replaces: its files and where they lie (copies,
    // so that no record is held across the questions).
    QMap<QString, quint32> m_oldFiles;
    QString m_oldBase;
    // All and None settle the overwrite question for the remaining entries of this installation.
    // Yes and No leave the value at Ask, so the next newer file asks again.
    enum { Ask, All, None } m_answer = Ask;
};

void Installation::print(const QByteArray &text)
{
    std::fputs(text.constData(), m_options.output);
    std::fflush(m_options.output);
}

// Without a user interface the result is 0, which callers treat as no button pressed. A question
// outside console mode therefore ends in a cancel when nobody can answer it.
int Installation::ask(const PackageUi::Message &box)
{
    PackageUi *ui = m_system.ui();
    return ui ? ui->message(box) : 0;
}

// Reads a single character, and only y or Y counts as consent. A bare Enter arrives as a newline
// and so means no.
bool Installation::askContinue()
{
    print("Continue [Y/n]?\n");
    const int answer = std::fgetc(m_options.input);
    return answer == 'y' || answer == 'Y';
}

void Installation::cancelledBox(const QString &heading, const QString &text)
{
    ask({QString(), heading, text, PackageUi::Ok, PackageUi::Ok, false});
}

// Runs over the whole table before anything is extracted, so one refused name or link target stops
// the installation while the target directory is still untouched.
void Installation::checkEntryNames()
{
    for (PackageArchiveFile *entry : m_archive->files()) {
        const QString refusal = checkArchiveEntryName(entryPath(entry->name()), linkTargetOf(*m_archive, entry));
        if (!refusal.isEmpty())
            throw HException(refusal.toStdString());
    }
}

// Whether the entry is read whole (a link target, a legacy text to rewrite)
// rather than streamed to its file.
bool isReadWhole(const PackageArchiveFile *entry, const QString &name, bool legacy)
{
    // These entries are held in memory in full, which is why checkEntrySizes gives them the
    // smaller text budget. writeEntry uses the same test, so the limit that was checked belongs to
    // the way the entry is written.
    return (entry->mode() & 0xF000) == 0xA000 || (legacy && isLegacyRewriteEntry(name));
}

// The entry's size, refused above the budget.
quint64 checkEntrySize(const PackageArchiveFile *entry, quint64 budget)
{
    // A negative size counts as 0. Converted directly to an unsigned type, it would become a huge
    // number.
    const quint64 size = quint64(std::max(entry->size(), 0));
    if (size > budget)
        throw HException(QStringLiteral("package entry %1 is too large: %2 bytes, at most %3")
                             .arg(entryPath(entry->name()))
                             .arg(size)
                             .arg(budget));
    return size;
}

// The table's sizes are what the reads deliver (never more): checked here,
// they bound the memory and the disk the installation can take.
void Installation::checkEntrySizes(bool legacy)
{
    quint64 total = 0;
    for (const PackageArchiveFile *entry : m_archive->files()) {
        const QString name = entryPath(entry->name());
        const quint64 size = checkEntrySize(entry, isReadWhole(entry, name, legacy) ? textBudget() : m_options.entryBudget);
        // The sum is tested after each entry, so it is at most one entry past the budget when the
        // exception is thrown. With a package budget of 100 and entries of 60, 30 and 20, the
        // third brings it to 110 and is the one named.
        total += size;
        if (total > m_options.packageBudget)
            throw HException(QStringLiteral("package too large: entry %1 takes it past %2 bytes")
                                 .arg(name)
                                 .arg(m_options.packageBudget));
    }
}

// The order matters: names, sizes, directory and version are settled before extractEntries writes
// the first file, and keepDescription comes last because it needs the finished file map. An
// exception on the way leaves the old installation's files undeleted and its record as it was.
bool Installation::run()
{
    // Without a packages directory every target would be relative to the
    // root of the file system.
    if (m_system.destinationDirectory().isEmpty())
        throw HException("no packages directory is set");
    m_archive = std::make_unique<PackageArchive>(m_options.fileName);
    checkEntryNames();
    PackageArchiveFile *descriptionEntry = m_archive->packageDescriptionFile();
    if (!descriptionEntry)
        throw HException("the archive holds no package description");
    // The description is loaded into memory before the general size check runs, so its own size
    // has to be checked here first.
    checkEntrySize(descriptionEntry, textBudget());
    PackageDescriptionFile description;
    description.load(*m_archive, descriptionEntry);
    // A description may arrive with a file list of its own, which a removal
    // would later delete: only the files written here are listed.
    QDomElement package = description.root();
    for (QDomElement old = package.firstChildElement(QStringLiteral("installed_file")); !old.isNull();) {
        // The next sibling is fetched before the removal, because a node taken out of the document
        // no longer has siblings to continue from.
        QDomElement next = old.nextSiblingElement(QStringLiteral("installed_file"));
        package.removeChild(old);
        old = next;
    }
    // Only the last name component is kept, so an entry "docs/X_package.xml" is stored as
    // "packages/X_package.xml" below the packages directory, wherever it lay in the archive.
    m_keptPath = QStringLiteral("packages/") + QFileInfo(entryPath(descriptionEntry->name())).fileName();
    // The name in the description wins over the caller's. It is written back into the options, so
    // the lookup of the old installation, the final note and the caller all see the same name.
    if (description.name().isEmpty())
        description.setName(m_options.packageName);
    else
        m_options.packageName = description.name();
    // The old installation goes only once the new one is complete, so
    // that a refused or failed installation leaves it as it was.
    if (m_options.removeInstalled) {
        if (const PackageSystemPackageInfo *old = m_system.packageByName(m_options.packageName);
            old && old->installed) {
            m_oldFiles = old->installedFiles;
            m_oldBase = recordBase(*old, m_system.macros());
        }
    }
    m_directory = chooseInstallationDirectory(description);
    if (description.filetype().isEmpty())
        description.setFiletype(QFileInfo(m_options.fileName).suffix());
    const bool solution = isPackagedSolutionType(description.filetype());
    ProductRequirement requirement;
    parseRequirement(requirement, description.supportedVersions());
    checkRequirement(requirement);
    const Version low = requirement.range().low();
    // Only the low end of the supported range counts: a package from 1.x on is treated as legacy
    // even when its range reaches further, while one starting at 2.0 is not. Packaged solutions
    // are never rewritten.
    const bool legacy = !solution && low.major() <= 1;
    checkEntrySizes(legacy);
    extractEntries(legacy);
    keepDescription(description);
    if (m_options.showNote && !m_options.console && m_system.ui())
        m_system.ui()->showNote(QStringLiteral("Installed package '%1'").arg(m_options.packageName));
    return true;
}

// Compares cleaned absolute paths. The added slash keeps a sibling with the same beginning out:
// /p/packages2 is not inside /p/packages, but /p/packages/a is, and so is the directory itself.
bool isInside(const QString &path, const QString &directory)
{
    const QString inner = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString outer = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// Without a directory in the description, the packages directory is used and neither the prompt
// nor the macro is looked at. Otherwise the expanded directory serves as the proposal, and the
// user's choice replaces it.
QString Installation::chooseInstallationDirectory(PackageDescriptionFile &description)
{
    QString directory = m_system.macros().expandMacros(description.installationDirectory());
    if (directory.isEmpty())
        return m_system.destinationDirectory();
    const bool prompted = !description.installationDirectoryPrompt().isEmpty();
    // A downloaded description must not pick a place outside the packages
    // directory unless the user confirms it in the directory question.
    if (!prompted && !isInside(directory, m_system.destinationDirectory()))
        throw HException(QString(QStringLiteral("installation directory outside the packages directory: ") + directory).toStdString());
    if (prompted) {
        PackageUi *ui = m_system.ui();
        // Cancelling the dialog and having no user interface both give an empty string, so a
        // package that wants a prompt cannot be installed without someone to answer it.
        directory = ui ? ui->chooseDirectory(description.installationDirectoryPrompt(), directory) : QString();
        if (directory.isEmpty()) {
            if (m_options.console)
                print("Package installation cancelled\n");
            else
                cancelledBox(QStringLiteral("Installation cancelled"), QStringLiteral("Package installation cancelled."));
            throw Cancelled();
        }
    }
    const QString macro = description.installationDirectoryGlobalMacroName();
    // The IDE's own macros (directories, the product) are not a package's
    // to redefine.
    if (!macro.isEmpty() && !m_system.macros().systemMacros().contains(macro)) {
        m_system.macros().setGlobalMacro(macro, directory);
        // The setting holds the complete list of global macros as NAME=value strings, so all of
        // them are written again and not just the new one.
        QStringList items;
        const MacroMap &globals = m_system.macros().globalMacros();
        for (auto it = globals.cbegin(); it != globals.cend(); ++it)
            items.append(it.key() + QLatin1Char('=') + it.value());
        if (PackageUi *ui = m_system.ui())
            ui->setSetting(globalMacrosKey, items);
    }
    // The description takes the expanded and possibly chosen directory. Its document is what gets
    // saved and recorded, so a later removal looks for the files where they were really put.
    description.setInstallationDirectory(directory);
    return directory;
}

// The product and the version are judged separately, so a package that fails both asks twice.
// Returning normally means the requirements are met or the user agreed to go on.
void Installation::checkRequirement(const ProductRequirement &requirement)
{
    if (!productRequirementMet(requirement)) {
        refuseIncompatible({"The package you are installing is incompatible with this release of Tessary.\n"},
                           QStringLiteral("<p>The package you are installing is incompatible with this release of "
                                          "Tessary.")
                               + recommendationHtml);
    }
    if (!versionRequirementMet(requirement)) {
        const QString range = requirementText(requirement.range());
        refuseIncompatible({"The package you are installing is incompatible with this release of Tessary -\n",
                            "version " + range.toUtf8() + " is required.\n"},
                           QStringLiteral("<p>The package you are installing is incompatible with this release of "
                                          "Tessary - version ")
                               + range + QStringLiteral(" is required.") + recommendationHtml);
    }
}

// Returns only when the installation may continue. In console mode assumeYes still prints the
// warning but skips the question; in the dialog anything except OK, including no user interface,
// cancels.
void Installation::refuseIncompatible(const QList<QByteArray> &consoleLines, const QString &html)
{
    if (m_options.console) {
        for (const QByteArray &line : consoleLines)
            print(line);
        print(recommendation);
        if (!m_options.assumeYes && !askContinue())
            throw Cancelled();
        return;
    }
    const int answer = ask({QStringLiteral("Package Manager"), QStringLiteral("Installing incompatible package"),
                            html, PackageUi::Ok | PackageUi::Cancel, PackageUi::Cancel, false});
    if (answer != PackageUi::Ok)
        throw Cancelled();
}

void Installation::extractEntries(bool legacy)
{
    const QList<PackageArchiveFile *> entries = m_archive->files();
    int done = 0;
    for (PackageArchiveFile *entry : entries) {
        extractEntry(entry, legacy);
        Q_EMIT m_system.progress(int(entries.size()), ++done);
    }
}

void Installation::extractEntry(PackageArchiveFile *entry, bool legacy)
{
    const QString name = entryPath(entry->name());
    const QString target = m_directory + QLatin1Char('/') + name;
    // An entry without a valid time counts as 0, so any existing file with a later time is treated
    // as newer and leads to the overwrite question.
    const qint64 entryTime = entry->modificationTime().isValid() ? entry->modificationTime().toSecsSinceEpoch() : 0;
    const qint64 fileTime = fileModificationTime(target);
    bool write = false;
    // An entry time of 2000 against a file time of 1000 writes without asking, 1000 against 2000
    // asks, and equal times write nothing. The description is left out here because
    // keepDescription saves its edited form.
    if (!endsWithDescription(name) && entryTime != fileTime)
        write = entryTime > fileTime || shouldOverwrite(target);
    if (write) {
        writeEntry(entry, name, legacy);
        return;
    }
    // A file left in place, because its time is equal or the user declined, still belongs to the
    // package's list. Its checksum is taken from the file on disk, since the entry's content may
    // differ.
    if (!endsWithDescription(name) && QFileInfo::exists(target))
        m_files.insert(name, writtenCrc(target));
}

bool Installation::shouldOverwrite(const QString &target)
{
    if (m_answer != Ask)
        return m_answer == All;
    if (m_options.console) {
        print("The file '" + target.toUtf8() + "' exists and is dated later than package file.\n");
        if (m_options.assumeYes)
            return true;
        // Case matters, as n is one file and N is all the rest. Other characters, such as the
        // newline after an answer, only repeat the question, while the end of input cancels,
        // because the loop could otherwise never finish.
        for (;;) {
            print("Do you want to overwrite this file? [Y]es [n]o [A]ll [N]one [C]ancel\n");
            switch (std::fgetc(m_options.input)) {
            case 'Y':
                return true;
            case 'n':
                return false;
            case 'A':
                m_answer = All;
                return true;
            case 'N':
                m_answer = None;
                return false;
            case 'C':
            case EOF:
                throw Cancelled();
            default:
                break;
            }
        }
    }
    const int buttons = PackageUi::Yes | PackageUi::YesToAll | PackageUi::No | PackageUi::NoToAll | PackageUi::Cancel;
    switch (ask({QStringLiteral("Install Package"), QStringLiteral("Install Package"),
                 QStringLiteral("<p>The file <i>") + target.toHtmlEscaped()
                     + QStringLiteral("</i> exists and is dated later than package file.</p><p>Do you want to "
                                      "overwrite this file?</p>"),
                 buttons, PackageUi::Yes, true})) {
    case PackageUi::Yes:
        return true;
    case PackageUi::YesToAll:
        m_answer = All;
        return true;
    case PackageUi::No:
        return false;
    case PackageUi::NoToAll:
        m_answer = None;
        return false;
    // Reached by Cancel, by a closed dialog that reports another value, and by the 0 that ask
    // returns without a user interface.
    default:
        cancelledBox(QStringLiteral("Package installation cancelled"),
                     QStringLiteral("The package installation was cancelled."));
        throw Cancelled();
    }
}

// Only a failure to create the output is handled here, and the user may go on without that file.
// Other exceptions pass through and end the installation in PackageSystem::install.
void Installation::writeEntry(PackageArchiveFile *entry, const QString &name, bool legacy)
{
    quint32 crc = 0;
    try {
        crc = isReadWhole(entry, name, legacy) ? writeWhole(entry, name, legacy) : writeStreamed(entry, name);
    } catch (const PackageOutputError &) {
        const QString target = m_directory + QLatin1Char('/') + name;
        if (m_options.console) {
            print("Cannot create file '" + target.toUtf8() + "'\n");
            if (!m_options.assumeYes && !askContinue())
                throw Cancelled();
        } else if (ask({QString(), QStringLiteral("Package installation error"),
                        // Rich text, so that the name shows as the text it is.
                        QStringLiteral("<p>Cannot create ") + target.toHtmlEscaped()
                            + QStringLiteral(" for writing.</p>"),
                        PackageUi::Ok | PackageUi::Cancel, PackageUi::Cancel, false})
                   != PackageUi::Ok) {
            throw Cancelled();
        }
        return; // not written: not listed
    }
    // Reached only after a successful write, so the list never names a file that could not be
    // created.
    m_files.insert(name, crc);
}

// Written by the archive's checked extraction: owner read and write, or
// read only when the entry has no write bit.
qint32 installedMode(const PackageArchiveFile *entry)
{
    // The file type bits are kept so that a link is still extracted as a link, while the archive's
    // permission bits are dropped. A mode of 0100755 becomes 0100600, and a link with 0120777
    // becomes 0120600.
    return (entry->mode() & 0xF000) | (entry->isReadOnly() ? 0400 : 0600);
}

quint32 Installation::writeWhole(PackageArchiveFile *entry, const QString &name, bool legacy)
{
    QByteArray bytes = m_archive->fileContents(entry);
    if (legacy && isLegacyRewriteEntry(name))
        rewriteLegacyReferences(bytes, m_system.macros());
    // The bytes may have been changed, so they cannot be extracted from the original archive. A
    // scratch archive with this single entry sends them through the same extraction code as the
    // streamed entries, with the entry's time and type preserved.
    PackageArchive scratch;
    PackageArchiveFile *file = scratch.addData(bytes, entry->modificationTime(), installedMode(entry), name);
    scratch.extract(file, m_directory, true);
    return crc32(bytes.constData(), size_t(bytes.size()));
}

// The entry goes to its file in the archive's chunks; the checksum is that
// of the file as written.
quint32 Installation::writeStreamed(PackageArchiveFile *entry, const QString &name)
{
    // The mode must be set before the extraction, which takes it from the entry. The type bits do
    // not change, so later tests for a link give the same result.
    entry->setMode(installedMode(entry));
    m_archive->extractAs(entry, name, m_directory, true);
    return writtenCrc(m_directory + QLatin1Char('/') + name);
}

// Completes the installation in a fixed order: the file list goes into the document, the document
// is saved, the old files are deleted, and the record is replaced. Saving before deleting means
// that a failed save leaves the old files in place.
void Installation::keepDescription(PackageDescriptionFile &description)
{
    QDomElement package = description.root();
    if (!package.isNull()) {
        // The description lists itself so that a removal deletes it too, and so that the clean-up
        // below does not delete the copy just saved under the same path. Its checksum is 0,
        // because the file's content is not final until the list is in it.
        m_files.insert(m_keptPath, 0);
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            QDomElement file = description.document().createElement(QStringLiteral("installed_file"));
            file.setAttribute(QStringLiteral("file_name"), it.key());
            // Written in hexadecimal without padding, so 255 gives 0xff.
            file.setAttribute(QStringLiteral("crc32"), QStringLiteral("0x") + QString::number(it.value(), 16));
            package.appendChild(file);
        }
    }
    description.save(m_system.destinationDirectory() + QLatin1Char('/') + m_keptPath, true);
    // Only old files whose names are absent from the new map go. If nothing was replaced, the old
    // map is empty and the call does nothing. No progress is reported for this step.
    deleteRecordedFiles(m_oldFiles, m_files, m_oldBase, m_system.destinationDirectory(), {});
    // The record lists what this installation wrote, not what an earlier
    // one did.
    if (PackageSystemPackageInfo *existing = m_system.packageByName(description.name()))
        existing->clearInstalledFiles();
    PackageSystemPackageInfo *record = addInstalledPackage(m_system.table(), description.document(), true, true,
                                                           m_options.missingDependencies);
    Q_EMIT m_system.packageInstalled(record);
}

} // namespace

bool isLegacyRewriteEntry(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix();
    return suffix == QLatin1String("xml") || suffix == QLatin1String("htm")
           || suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) == 0;
}

// Points legacy references to the packages directory when their file is not found below the studio
// directory. The result tells whether the bytes were changed; if not, they are left exactly as
// they came.
bool rewriteLegacyReferences(QByteArray &bytes, const MacroTable &macros)
{
    // A reference must stand between delimiters: white space or a quote on either side, ">" or ";"
    // before it, "<" or ";" after it. The lazy match ends it at the first closing delimiter, and
    // group 1 leaves both delimiters out.
    static const QRegularExpression reference(QStringLiteral("[\\s\\\">;](\\$\\(StudioDir\\)/.*?)[\\s\\\"<;]"));
    static const QRegularExpression anyMacro(QStringLiteral("\\$\\(.*\\)"));
    // Latin-1 maps every byte to one character and back, so text in any encoding survives the
    // round trip unchanged apart from the replaced macro names, which are plain ASCII.
    QString text = QString::fromLatin1(bytes);
    bool changed = false;
    qsizetype from = 0;
    for (QRegularExpressionMatch match = reference.match(text, from); match.hasMatch();
         match = reference.match(text, from)) {
        const qsizetype at = match.capturedStart(1);
        QString found = match.captured(1);
        // A full stop at the end is taken as the end of a sentence and not as part of the file
        // name, which would make the lookup fail.
        if (found.endsWith(QLatin1Char('.')))
            found.chop(1);
        QString path = macros.expandMacros(found);
        // Macros that could not be expanded become a wildcard. entryList matches the file name as
        // a pattern, so "$(Name).lib" is found as "*.lib" if the folder has any such file.
        path.replace(anyMacro, QStringLiteral("*"));
        const QFileInfo info(path);
        const QDir folder = info.dir();
        if (folder.exists()
            && !folder.entryList({info.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) {
            // The search resumes at the character after the reference and not behind it, because a
            // closing quote or space may also be the opening delimiter of the next reference.
            from = at + found.size();
            continue;
        }
        // The 12 characters of $(StudioDir) give way to the 14 of $(PackagesDir), and the rest of
        // the path stays. In a text starting "$(StudioDir)/x.c with its quote at 0, the match is
        // at 1 and the search goes on at 15, the slash.
        text.replace(at, 12, QStringLiteral("$(PackagesDir)"));
        from = at + 14;
        changed = true;
    }
    if (changed)
        bytes = text.toLatin1();
    return changed;
}

bool PackageSystem::install(PackageInstallOptions &options)
{
    // No record pointer is kept across the questions: a refresh may
    // rebuild the table while one is open.
    const Busy busy(*this);
    // A nested call sees the flag already set and fails with a message. Done puts back the value
    // found on entry, so the nested call leaves the flag set for the outer installation, which
    // clears it when it ends by any path.
    const bool nested = m_installing;
    m_installing = true;
    struct Done {
        bool &flag;
        bool value;
        ~Done() { flag = value; }
    } done {m_installing, nested};
    try {
        if (nested)
            throw HException("another package installation is running");
        Installation installation(*this, options);
        return installation.run();
    } catch (const Cancelled &) {
        // A cancel is silent here because the user has just answered the question that led to it;
        // only failures are reported below.
        return false;
    } catch (const HException &failure) {
        const QString message = QString::fromLocal8Bit(failure.what());
        if (options.console) {
            std::fprintf(options.error, "error: %s", message.toUtf8().constData());
            std::fflush(options.error);
        } else if (m_ui) {
            m_ui->message({QString(), QStringLiteral("Installation failed"),
                           QStringLiteral("Package installation error: ") + message, PackageUi::Ok, PackageUi::Ok,
                           false});
        }
        return false;
    }
}

void PackageSystem::removePackage(const QString &name)
{
    removePackage(m_table.find(name));
}

// Does nothing for a null record or a package that is not installed, so the overload taking a name
// may pass on the result of a failed lookup.
void PackageSystem::removePackage(PackageSystemPackageInfo *record)
{
    if (!record || !record->installed)
        return;
    // The list is copied because the record is cleared before the files are deleted. Progress
    // signals sent during the deletion then already find the record without its installed files.
    const QMap<QString, quint32> files = record->installedFiles;
    record->clearInstalledVersion();
    record->clearInstalledFiles();
    deleteRecordedFiles(files, {}, recordBase(*record, m_macros), m_destination,
                        [this](int total, int done) { Q_EMIT progress(total, done); });
    Q_EMIT packageRemoved(record);
    // The record leaves the table only if nothing else needs it. One that is selected or still has
    // versions stays, just no longer installed.
    if (!record->installed && !record->selected && record->versions.empty())
        m_table.remove(record->name);
}

void PackageSystem::manualInstallPackages(QStringList *missing)
{
    if (!m_ui)
        return;
    const QStringList files = m_ui->chooseFiles(QStringLiteral("Install Target Support Packages"),
                                                QStringLiteral("Support Package Files (*.kwq;*.kwr)"),
                                                m_ui->setting(sourceDirectoryKey).toString(),
                                                QStringLiteral("&Install"));
    if (files.isEmpty())
        return;
    // Remembers the folder of the first chosen file, which is where the next file dialog starts.
    m_ui->setSetting(sourceDirectoryKey, QFileInfo(files.first()).absolutePath());
    for (const QString &file : files) {
        PackageInstallOptions options;
        options.fileName = file;
        // The name up to the first dot is only a fallback: a name in the package's description
        // replaces it. The options are created anew for each file because the installation writes
        // into them.
        options.packageName = QFileInfo(file).baseName();
        options.showNote = true;
        options.removeInstalled = true;
        options.missingDependencies = missing;
        // A cancelled or failed package does not stop the loop, so the remaining files are still
        // tried.
        install(options);
    }
    m_ui->showNote(files.size() == 1
                       ? QStringLiteral("Installed package '%1'").arg(QFileInfo(files.first()).completeBaseName())
                       : QStringLiteral("Installed %1 packages").arg(files.size()));
    m_ui->reopenSolution(QStringLiteral("Install Package"));
    m_ui->viewPackages();
}
