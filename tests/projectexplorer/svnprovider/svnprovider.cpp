// A Subversion provider for the tests only (built in the test tree, never
// installed): it runs the command-line client through the host's command
// runner, by argument vector (no shell), and reads its XML answers. One
// status query asks for the whole directory of a file ("svn status -u -v
// --xml --depth files"), so that the other files of the directory are
// answered from what it read.
//
// The operations work on paths relative to the working-copy root, in that
// directory: commit, update (also Get), revert, lock and unlock (locking is
// offered), add, remove, resolved, merged (a merged file is marked
// resolved), a repository revision written to a file ("svn cat -r"). Each
// one forgets what was read of the file's directory, so that the next
// status step asks again. Branches follow the usual layout: "trunk" and
// the copies below "branches/" of the repository root; the repository
// explorer starts at the repository root and lists, makes and refreshes
// repository directories by URL.
//
// It needs nothing of the IDE but the provider interface headers.

#include "projectexplorer/core/sourcecontrolnullprovider.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The five entities the client writes in its XML ("&amp;" and friends).
std::string unescapedXml(const std::string &text)
{
    static const std::pair<const char *, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto &[entity, character] : entities)
                if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    out += character;
                    i += std::char_traits<char>::length(entity) - 1;
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += text[i];
    }
    return out;
}

// The text of the first attribute `name` after `from`, or empty.
std::string attribute(const std::string &xml, std::size_t from, std::size_t to, const std::string &name)
{
    const std::string key = " " + name + "=\"";
    const std::size_t at = xml.find(key, from);
    if (at == std::string::npos || at >= to)
        return std::string();
    const std::size_t start = at + key.size();
    const std::size_t end = xml.find('"', start);
    return end == std::string::npos || end > to ? std::string() : unescapedXml(xml.substr(start, end - start));
}

// The text between <tag> and </tag> after `from`, or empty.
std::string element(const std::string &xml, std::size_t from, std::size_t to, const std::string &tag)
{
    const std::string open = "<" + tag + ">";
    const std::size_t at = xml.find(open, from);
    if (at == std::string::npos || at >= to)
        return std::string();
    const std::size_t start = at + open.size();
    const std::size_t end = xml.find("</" + tag + ">", start);
    return end == std::string::npos || end > to ? std::string() : unescapedXml(xml.substr(start, end - start));
}

// "%20" and friends, as svn writes URLs.
std::string unescaped(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string directoryOf(const std::string &relativePath)
{
    const std::size_t slash = relativePath.rfind('/');
    return slash == std::string::npos ? std::string(".") : relativePath.substr(0, slash);
}

// A path as an operand: "--" before it keeps a leading '-' from reading as
// an option; a trailing '@' keeps an '@' inside from reading as a revision.
std::string operand(const std::string &path)
{
    return path.find('@') == std::string::npos ? path : path + "@";
}

// The names below a repository directory (one per line of "svn list"),
// directories with their trailing '/' cut off.
void splitListing(const std::vector<std::string> &lines, std::vector<std::string> &directories,
                  std::vector<std::string> &files)
{
    for (const std::string &line : lines) {
        if (line.empty())
            continue;
        if (line.back() == '/')
            directories.push_back(line.substr(0, line.size() - 1));
        else
            files.push_back(line);
    }
}

struct FileStatus
{
    int flags = 0;
    std::string item;
    std::string localRevision;
    std::string remoteRevision;
    std::string author;
};

class SvnProvider final : public NullSourceControlProvider
{
public:
    void initialise(SourceCodeControlSystemProviderInterfaceHelpers *helpers) override { m_helpers = helpers; }
    void setProperty(const char *key, const char *value) override
    {
        if (std::string(key) == "svn")
            m_svn = value;
    }

    bool isWorkingCopy(const char *directory, SourceControlConnectionInfo &info) override
    {
        if (!run({"info", "--xml", directory}, nullptr))
            return false;
        const std::string xml = output();
        m_root = element(xml, 0, xml.size(), "wcroot-abspath");
        m_repositoryRoot = unescaped(element(xml, 0, xml.size(), "root"));
        const std::string url = unescaped(element(xml, 0, xml.size(), "url"));
        if (m_root.empty() || m_repositoryRoot.empty())
            return false;
        // The working-copy root's place in the repository.
        std::string below = url.size() > m_repositoryRoot.size() ? url.substr(m_repositoryRoot.size()) : std::string();
        while (!below.empty() && below.front() == '/')
            below.erase(0, 1);
        m_repositoryPath = below;
        info.workingCopyRoot = m_root.c_str();
        info.repositoryRoot = m_repositoryRoot.c_str();
        info.repositoryPath = m_repositoryPath.c_str();
        return true;
    }
    bool checkLogin(const SourceControlLogin &) override { return true; }
    bool connect(const SourceControlLogin &, const SourceControlConnectionInfo &) override { return true; }
    void refresh() override
    {
        m_known.clear();
        m_directories.clear();
    }

    bool getStatus(const char *file, SourceControlFileStatus *status) override
    {
        const std::string path = file;
        const std::string directory = directoryOf(path);
        if (!status)
            return m_directories.count(directory) != 0;
        if (!m_directories.count(directory))
            readDirectory(directory);
        const auto found = m_known.find(path);
        m_answer = found == m_known.end() ? FileStatus() : found->second;
        *status = {m_answer.flags, m_answer.item.c_str(), m_answer.localRevision.c_str(),
                   m_answer.remoteRevision.c_str(), m_answer.author.c_str()};
        return found != m_known.end();
    }

    bool fileSaved(const char *file) override
    {
        m_directories.erase(directoryOf(file));
        return true;
    }
    const char *lastCommand() override { return m_command.c_str(); }
    const char *lastOutput() override { return m_errors.c_str(); }

    // --- operations on a file of the working copy
    bool supportsLocking() override { return true; }
    bool add(const char *file) override { return onFile({"add", "--depth", "empty"}, file); }
    bool remove(const char *file) override { return onFile({"delete"}, file); }
    bool update(const char *file) override { return onFile({"update", "--accept", "postpone"}, file); }
    bool revert(const char *file) override { return onFile({"revert"}, file); }
    bool lock(const char *file, const char *comment) override
    {
        return onFile({"lock", "--force-log", "-m", comment ? comment : ""}, file);
    }
    bool unlock(const char *file) override { return onFile({"unlock"}, file); }
    bool resolved(const char *file) override { return onFile({"resolve", "--accept", "working"}, file); }
    bool commit(const char *file, const char *comment) override
    {
        return onFile({"commit", "--force-log", "-m", comment ? comment : ""}, file);
    }
    // The merge tool's result is the working file now: its conflict is over.
    void merged(const char *relativePath, const char *) override { resolved(relativePath); }
    bool exportFile(const char *file, const char *revision, const char *destination) override
    {
        const std::string rev = revision && *revision ? revision : "HEAD";
        return run({"cat", "-r", rev, "--", operand(file), ">", destination ? destination : ""}, m_root.c_str());
    }

    // --- the repository explorer
    const char *explorerRoot() override { return m_repositoryRoot.c_str(); }
    bool refreshDirectory(const char *directory) override
    {
        return run({"info", "--", operand(directory ? directory : "")}, nullptr);
    }
    bool listDirectory(const char *directory, int kind, int &count) override
    {
        m_entries.clear();
        m_nextEntry = 0;
        count = 0;
        if (!run({"list", "--", operand(directory ? directory : "")}, nullptr))
            return false;
        std::vector<std::string> directories;
        std::vector<std::string> files;
        splitListing(m_lines, directories, files);
        m_entries = kind == 1 ? directories : files;
        count = int(m_entries.size());
        return true;
    }
    const char *nextEntry() override
    {
        static const char none[] = "";
        return m_nextEntry < m_entries.size() ? m_entries[m_nextEntry++].c_str() : none;
    }
    bool makeDirectory(const char *directory, const char *name) override
    {
        const std::string path = std::string(directory ? directory : "") + "/" + (name ? name : "");
        return run({"mkdir", "-m", "New directory", "--", operand(path)}, nullptr);
    }

    // --- branches: "trunk" and the directories below "branches/"
    const char *branches(SourceControlTextList &names) override
    {
        m_branchNames.clear();
        std::vector<std::string> directories;
        std::vector<std::string> files;
        if (run({"list", "--", m_repositoryRoot}, nullptr)) {
            splitListing(m_lines, directories, files);
            for (const std::string &directory : directories)
                if (directory == "trunk")
                    m_branchNames.push_back(directory);
        }
        directories.clear();
        if (run({"list", "--", m_repositoryRoot + "/branches"}, nullptr))
            splitListing(m_lines, directories, files);
        m_branchNames.insert(m_branchNames.end(), directories.begin(), directories.end());
        for (const std::string &name : m_branchNames)
            names.push_back(name.c_str());
        m_currentBranch = m_repositoryPath.rfind("branches/", 0) == 0 ? m_repositoryPath.substr(9) : m_repositoryPath;
        return m_currentBranch.c_str();
    }
    bool createBranch(const char *name) override
    {
        return run({"copy", "--parents", "-m", std::string("Branch ") + (name ? name : ""),
                    m_repositoryRoot + "/" + m_repositoryPath, branchUrl(name ? name : "")},
                   nullptr);
    }
    bool deleteBranch(const char *name) override
    {
        return run({"delete", "-m", std::string("Delete branch ") + (name ? name : ""), branchUrl(name ? name : "")},
                   nullptr);
    }
    bool switchBranch(const char *name) override
    {
        const bool switched = run({"switch", "--accept", "postpone", "--", branchUrl(name ? name : ""), m_root},
                                  m_root.c_str());
        const std::string command = m_command;
        const std::string errors = m_errors;
        // The working copy's place in the repository, whatever the answer.
        SourceControlConnectionInfo info;
        isWorkingCopy(m_root.c_str(), info);
        m_command = command;
        m_errors = errors;
        refresh();
        return switched;
    }

private:
    // One command on one file of the working copy; the file's directory is
    // read again by the next status step.
    bool onFile(std::vector<std::string> words, const char *file)
    {
        const std::string path = file ? file : "";
        words.push_back("--");
        words.push_back(operand(path));
        const bool done = run(std::move(words), m_root.c_str());
        m_directories.erase(directoryOf(path));
        return done;
    }
    std::string branchUrl(const std::string &name) const
    {
        return m_repositoryRoot + (name == "trunk" ? std::string("/trunk") : "/branches/" + name);
    }

    bool run(std::vector<std::string> words, const char *directory)
    {
        words.insert(words.begin(), {m_svn, "--non-interactive"});
        SourceControlTextList arguments;
        m_command.clear();
        for (const std::string &word : words) {
            arguments.push_back(word.c_str());
            m_command += (m_command.empty() ? "" : " ") + word;
        }
        const int status = m_helpers->runCommand(arguments, directory);
        m_lines.clear();
        for (const char *line : m_helpers->outputLines())
            m_lines.emplace_back(line);
        m_errors.clear();
        for (const char *line : m_helpers->errorLines())
            m_errors += std::string(line) + "\n";
        return status == 0;
    }
    std::string output() const
    {
        std::string text;
        for (const std::string &line : m_lines)
            text += line + "\n";
        return text;
    }

    // Every file of the directory, from one status query.
    void readDirectory(const std::string &directory)
    {
        m_directories[directory] = true;
        if (!run({"status", "-u", "-v", "--xml", "--depth", "files", directory}, m_root.c_str()))
            return;
        const std::string xml = output();
        // The repository's revision the status was compared against.
        const std::size_t against = xml.find("<against");
        const std::string head = against == std::string::npos ? std::string()
                                                              : attribute(xml, against, xml.size(), "revision");
        for (std::size_t at = xml.find("<entry"); at != std::string::npos; at = xml.find("<entry", at + 1)) {
            const std::size_t end = xml.find("</entry>", at);
            if (end == std::string::npos)
                break;
            std::string path = attribute(xml, at, end, "path");
            if (path.rfind("./", 0) == 0)
                path.erase(0, 2);
            const std::size_t wc = xml.find("<wc-status", at);
            const std::size_t repos = xml.find("<repos-status", at);
            FileStatus status;
            status.item = attribute(xml, wc, end, "item");
            const std::string props = attribute(xml, wc, end, "props");
            if (status.item != "unversioned" && status.item != "ignored" && status.item != "none"
                && !status.item.empty()) {
                status.flags |= SourceControlFileStatus::controlled;
                if (status.item == "modified" || props == "modified")
                    status.flags |= SourceControlFileStatus::modified;
                if (status.item == "added")
                    status.flags |= SourceControlFileStatus::added;
                if (status.item == "deleted")
                    status.flags |= SourceControlFileStatus::removed;
                if (status.item == "conflicted" || attribute(xml, wc, end, "tree-conflicted") == "true")
                    status.flags |= SourceControlFileStatus::inConflict;
                const std::size_t lock = xml.find("<lock>", wc);
                if (lock != std::string::npos && lock < (repos == std::string::npos ? end : repos))
                    status.flags |= SourceControlFileStatus::locked;
                if (repos != std::string::npos && repos < end) {
                    const std::string remote = attribute(xml, repos, end, "item");
                    if (!remote.empty() && remote != "none")
                        status.flags |= SourceControlFileStatus::updateAvailable;
                }
            }
            status.localRevision = attribute(xml, wc, end, "revision");
            status.remoteRevision = head;
            status.author = element(xml, wc, end, "author");
            m_known[path] = status;
        }
    }

    SourceCodeControlSystemProviderInterfaceHelpers *m_helpers = nullptr;
    std::string m_svn = "svn";
    std::string m_root;
    std::string m_repositoryRoot;
    std::string m_repositoryPath;
    std::map<std::string, FileStatus> m_known;
    std::map<std::string, bool> m_directories;
    std::vector<std::string> m_lines;
    std::string m_command;
    std::string m_errors;
    FileStatus m_answer;
    std::vector<std::string> m_entries;
    std::size_t m_nextEntry = 0;
    std::vector<std::string> m_branchNames;
    std::string m_currentBranch;
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) SourceCodeControlSystemInterface *AllocateSourceCodeControlSystemInterface()
{
    return new SvnProvider;
}

__attribute__((visibility("default"))) void ReleaseSourceCodeControlSystemInterface(
    SourceCodeControlSystemInterface *interface)
{
    delete static_cast<SvnProvider *>(interface);
}

} // extern "C"
