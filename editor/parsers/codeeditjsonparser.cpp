#include "editor/parsers/codeeditjsonparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/commentscanners.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

namespace {

constexpr QChar countMark = QLatin1Char('+');

bool isLiteralFollower(ushort c)
{
    return c == 0 || c == '\t' || c == ' ' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
}

// The length of "true", "false" or "null" at `in` when one of the
// characters that may follow a literal name comes after it, else 0.
int literalNameLength(const ushort *in)
{
    for (const char *name : {"true", "false", "null"}) {
        int length = 0;
        while (name[length] && in[length] == ushort(name[length]))
            ++length;
        if (!name[length] && isLiteralFollower(in[length]))
            return length;
    }
    return 0;
}

} // namespace

// One line's scan: the writer, the context stack taken out of the carried
// text, and the fold counts.
class CodeEditJSONParser::LineScan
{
public:
    LineScan(CodeEditJSONParser &parser, const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts)
        : p(parser), in(text), writer(out, text), counts(counts)
    {
        loadStack();
    }

    void run()
    {
        p.currentStyle = 0;
        if (!in) {
            writer.terminate();
            return;
        }
        while (isBlank(*in))
            writer.put(*in++);
        while (*in)
            token();
        writer.terminate();
        storeStack();
    }

private:
    void token()
    {
        const ushort c = *in;
        // Anything but a blank or the closing brace ends an empty object.
        if (p.state == EmptyObject && c != '}' && !isBlank(c))
            p.state = MemberName;
        switch (c) {
        case '"': string(); return;
        case ',':
            if (p.state == MemberValue)
                p.state = MemberName;
            writer.put(*in++);
            return;
        case ':':
            p.state = MemberValue;
            writer.put(*in++);
            return;
        case '{': open(EmptyObject); return;
        case '[': open(Array); return;
        case '}': close(p.state == MemberValue || p.state == EmptyObject); return;
        case ']': close(p.state == Array); return;
        default: break;
        }
        if (const int length = literalNameLength(in)) {
            p.switchStyle(writer, CodeEditStyle::Keyword);
            writer.copy(in, length);
            p.writeStyle(writer, CodeEditStyle::EditorText);
        } else if (c == '-' || isDigit(c)) {
            p.switchStyle(writer, CodeEditStyle::Literal);
            writer.put(*in++);
            while (isDigit(*in))
                writer.put(*in++);
            p.writeStyle(writer, CodeEditStyle::EditorText);
        } else {
            writer.put(*in++);
        }
    }

    void string()
    {
        p.switchStyle(writer, p.state == MemberName ? CodeEditStyle::XmlMarkup : CodeEditStyle::Literal);
        writer.put(*in++);
        while (*in) {
            if (const int prefix = urlPrefixLength(in)) {
                scanLink(&p, in, writer, prefix, '"');
            } else if (*in == '\\') {
                // An escaped character, a quote too, stays in the string.
                writer.put(*in++);
                if (*in)
                    writer.put(*in++);
            } else if (*in == '"') {
                writer.put(*in++);
                break;
            } else {
                writer.put(*in++);
            }
        }
        p.switchStyle(writer, CodeEditStyle::EditorText);
    }

    void open(Context context)
    {
        writer.put(*in++);
        if (stored.size() < maximumStoredDepth) {
            stored.append(QChar(char16_t('0' + p.state)));
        } else {
            if (counted == 0)
                countedContext = p.state;
            ++counted;
        }
        p.state = context;
        ++counts.foldDelta;
        ++counts.braceDelta;
    }

    // A closer always closes the innermost context when there is one, and
    // then always takes that context's fold and brace counts with it (also
    // when it is of the wrong kind and shown as an error): otherwise every
    // such closer would leave the fold level one higher for the rest of the
    // file.
    void close(bool fits)
    {
        if (!fits)
            p.switchStyle(writer, errorStyle);
        writer.put(*in++);
        if (!fits)
            p.writeStyle(writer, CodeEditStyle::EditorText);
        const bool closed = popContext();
        if (fits || closed) {
            --counts.foldDelta;
            --counts.braceDelta;
        }
    }

    bool popContext()
    {
        if (counted > 0) {
            --counted;
            p.state = countedContext;
            return true;
        }
        if (stored.isEmpty())
            return false;
        p.state = stored.back().unicode() - '0';
        stored.chop(1);
        return true;
    }

    void loadStack()
    {
        stored = p.carriedText;
        const qsizetype mark = stored.indexOf(countMark);
        if (mark < 0)
            return;
        const QStringView suffix = QStringView(stored).mid(mark + 1);
        if (!suffix.isEmpty()) {
            countedContext = suffix.front().unicode() - '0';
            bool ok = false;
            const int count = suffix.mid(1).toInt(&ok);
            counted = ok && count > 0 ? count : 0;
        }
        stored.truncate(mark);
        // A stack longer than any this parser stores keeps its innermost
        // levels only.
        if (stored.size() > maximumStoredDepth)
            stored.remove(0, stored.size() - maximumStoredDepth);
    }

    void storeStack()
    {
        if (counted > 0)
            stored += countMark + QChar(char16_t('0' + countedContext)) + QString::number(counted);
        p.carriedText = stored;
    }

    CodeEditJSONParser &p;
    const ushort *in;
    StyledLineWriter writer;
    CodeEditFoldCounts &counts;
    QString stored;
    int counted = 0;
    int countedContext = 0;
};

void CodeEditJSONParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts)
{
    LineScan(*this, text, out, counts).run();
}

QString CodeEditJSONParser::delimiters() const
{
    return QStringLiteral("\\{\\}\\[\\]");
}

bool CodeEditJSONParser::isCode(const CodeEditLine *, int)
{
    return true;
}
