// A Subversion provider for the tests only (built in the test tree, never
// installed): it runs the command-line client through the host's command
// runner and reads its XML answers. One status query asks for the whole
// directory of a file ("svn status -u -v --xml --depth files"), so that the
// other files of the directory are answered from what it read.
//
// It needs nothing of the IDE but the provider interface headers.

#include "projectexplorer/core/sourcecontrolnullprovider.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The text of the first attribute `name` after `from`, or empty.
std::string attribute(const std::string &xml, std::size_t from, std::size_t to, const std::string &name)
{
    const std::string key = " " + name + "=\"";
    const std::size_t at = xml.find(key, from);
    if (at == std::string::npos || at >= to)
        return std::string();
    const std::size_t start = at + key.size();
    const std::size_t end = xml.find('"', start);
    return end == std::string::npos || end > to ? std::string() : xml.substr(start, end - start);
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
    return end == std::string::npos || end > to ? std::string() : xml.substr(start, end - start);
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

private:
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
