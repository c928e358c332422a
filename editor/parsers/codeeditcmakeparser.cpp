/*
 * Colours CMake text by trying token kinds in a fixed order at each position: quoted argument,
 * reference, comment, word, number, then single characters. The word scanner it uses is defined
 * here as a member of the base class and works with whatever `keywords` the parser at hand has
 * filled in. Only `state` passes from one line to the next, to carry on a quoted argument, so
 * lines must be parsed in order. Each branch of the loop has to consume at least one unit, or the
 * loop would not end.
 */
#include "editor/parsers/codeeditcmakeparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/lightscanners.h"
#include "editor/parsers/styledlinewriter.h"

#include <QStringView>

using namespace CodeEditCharClass;

// The word scanner of the base class, shared by the CMake and Python
// parsers.
bool CodeEditParser::parseIdentifier(const ushort *&in, StyledLineWriter &out)
{
    // Nothing is consumed or written on failure, so the caller can go on to test other token kinds
    // at the same place.
    if (!isLetter(*in))
        return false;
    const ushort *end = in + 1;
    // Taking digits and underscores first means the whole word is compared: "set_property" is not
    // read as "set", and "set2" is no keyword at all.
    while (isLetterOrDigit(*end) || *end == '_')
        ++end;
    // The view refers to the input without copying it, so it must be used before `in` moves to
    // another line.
    const QStringView word(reinterpret_cast<const char16_t *>(in), end - in);
    switchStyle(out, keywords.contains(word) ? CodeEditStyle::Keyword : CodeEditStyle::EditorText);
    out.copy(in, int(end - in));
    return true;
}

CodeEditCMakeParser::CodeEditCMakeParser()
{
    keywords = QStringList{
        "add_custom_command", "add_custom_target", "add_definitions", "add_dependencies", "add_executable",
        "add_library", "add_subdirectory", "add_test", "aux_source_directory", "break", "build_command",
        "cmake_host_system_information", "cmake_minimum_required", "cmake_parse_arguments", "cmake_policy",
        "configure_file", "continue", "create_test_sourcelist", "ctest_build", "ctest_configure",
        "ctest_coverage", "ctest_empty_binary_directory", "ctest_memcheck", "ctest_read_custom_files",
        "ctest_run_script", "ctest_sleep", "ctest_start", "ctest_submit", "ctest_test", "ctest_update",
        "ctest_upload", "define_property", "enable_language", "enable_testing", "endfunction", "endmacro",
        "execute_process", "export", "file", "find_file", "find_library", "find_package", "find_path",
        "find_program", "fltk_wrap_ui", "function", "get_cmake_property", "get_directory_property",
        "get_filename_component", "get_property", "get_source_file_property", "get_target_property",
        "get_test_property", "include", "include_directories", "include_external_msproject", "include_guard",
        "include_regular_expression", "install", "link_directories", "list", "load_cache", "load_command",
        "macro", "mark_as_advanced", "math", "message", "option", "project", "qt_wrap_cpp", "qt_wrap_ui",
        "remove_definitions", "return", "separate_arguments", "set", "set_directory_properties", "set_property",
        "set_source_files_properties", "set_target_properties", "set_tests_properties", "site_name",
        "source_group", "string", "target_compile_definitions", "target_compile_features",
        "target_compile_options", "target_include_directories", "target_link_libraries", "target_sources",
        "try_compile", "try_run", "unset", "variable_watch", "build_name", "exec_program",
        "export_library_dependencies", "install_files", "install_programs", "install_targets", "link_libraries",
        "make_directory", "output_required_files", "remove", "subdir_depends", "subdirs", "use_mangled_mesa",
        "utility_source", "variable_requires", "write_file", "else", "elseif", "endif", "if", "endforeach",
        "endwhile", "foreach", "while"};
}

namespace {

// "${" up to its matching '}' (nested references count) or the line end.
void copyReference(const ushort *&in, StyledLineWriter &out)
{
    // The outer "${" is copied before counting, so depth 0 stands for its own brace. In
    // "${A_${B}}" the inner '{' raises depth to 1, the first '}' lowers it to 0 and the second one
    // returns.
    out.copy(in, 2);
    int depth = 0;
    while (*in) {
        const ushort c = *in;
        out.put(*in++);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0)
                return;
            --depth;
        }
    }
}

} // namespace

void CodeEditCMakeParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    const ushort *in = text;
    copyLeadingBlanks(in, writer);
    while (in && *in) {
        const ushort c = *in;
        // Tested first because a continued argument may begin with any character, such as '#' or a
        // letter, which would otherwise be taken for a new token.
        if (c == '"' || state == '"') {
            switchStyle(writer, CodeEditStyle::Literal);
            scanQuotedString(in, writer, '"', state);
        } else if (c == '$' && in[1] == '{') {
            switchStyle(writer, CodeEditStyle::PreprocessorControl);
            copyReference(in, writer);
            state = 0;
        } else if (c == '#') {
            switchStyle(writer, CodeEditStyle::Comment);
            copyRestOfLine(in, writer);
            // The call does its work inside the condition: when it returns true the word is
            // already written and the branch has nothing left to do.
            state = 0;
        } else if (parseIdentifier(in, writer)) {
        } else if (isDigit(c)) {
            switchStyle(writer, CodeEditStyle::Literal);
            copyNumber(in, writer);
        } else {
            // A space keeps the style of the word before it; a tab does not.
            if (c != ' ')
                switchStyle(writer, CodeEditStyle::EditorText);
            writer.put(*in++);
        }
    }
    writer.terminate();
}
