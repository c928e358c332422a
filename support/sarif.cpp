#include "support/sarif.h"


namespace SARIF {

Log::Log(const QString &text)
    : JSON::Value(text)
{
}

const JSON::Array &Log::results() const
{
    return arrayAt(QStringLiteral("runs[0]results"));
}

namespace {

// The reader of readResults. It follows the lookup of "runs[0]results"
// step by step, so that it finds exactly what that lookup finds in a read
// log: the first element of the array at "runs" (an object's member named
// "" stands for the array, as the lookup reads the path's "[0]" step on an
// object), that element's "results" array, the last occurrence of a
// repeated name counting. Whatever else the text holds is read and dropped.
class ResultStream
{
public:
    ResultStream(const QString &text, ResultSink &sink) : m_cursor(text), m_sink(sink)
    {
        m_cursor.names = &m_names;
    }

    void readLog()
    {
        if (!startsWith(QLatin1Char('{'))) {
            skipValue();
            return;
        }
        JSON::readMembers(m_cursor, [this](QString &&name) {
            if (name == QLatin1String("runs"))
                readRuns();
            else
                skipValue();
        });
    }

private:
    // The value at "runs", or at an object's "" member on the way to it.
    void readRuns()
    {
        m_sink.dropTaken();
        if (startsWith(QLatin1Char('{'))) {
            JSON::readMembers(m_cursor, [this](QString &&name) {
                if (name.isEmpty())
                    readRuns();
                else
                    skipValue();
            });
        } else if (startsWith(QLatin1Char('['))) {
            bool first = true;
            JSON::readElements(m_cursor, [this, &first] {
                if (first)
                    readFirstRun();
                else
                    skipValue();
                first = false;
            });
        } else {
            skipValue();
        }
    }

    void readFirstRun()
    {
        if (!startsWith(QLatin1Char('{'))) {
            skipValue();
            return;
        }
        JSON::readMembers(m_cursor, [this](QString &&name) {
            if (name == QLatin1String("results"))
                readResultList();
            else
                skipValue();
        });
    }

    void readResultList()
    {
        m_sink.dropTaken();
        if (!startsWith(QLatin1Char('['))) {
            skipValue();
            return;
        }
        JSON::readElements(m_cursor, [this] {
            JSON::Value result;
            result.read(m_cursor);
            m_sink.take(result.toObject());
        });
    }

    // After the white space before the next value.
    bool startsWith(QChar c)
    {
        JSON::skipWhitespace(m_cursor);
        return *m_cursor.position == c;
    }

    void skipValue()
    {
        JSON::Value dropped;
        dropped.read(m_cursor);
    }

    // String values are not made in shared blocks: a text the sink keeps
    // would keep its block, and with it the texts of the dropped results.
    JSON::ReadCursor m_cursor;
    QHash<QStringView, QString> m_names;
    ResultSink &m_sink;
};

} // namespace

void readResults(const QString &text, ResultSink &sink)
{
    ResultStream(text, sink).readLog();
}

Region readSarifRegion(const JSON::Object &region)
{
    Region numbers;
    numbers.startColumn = JSON::truncatedToInt(JSON::Value::numberAt(region, QStringLiteral("startColumn")));
    numbers.endColumn = JSON::truncatedToInt(JSON::Value::numberAt(region, QStringLiteral("endColumn")));
    numbers.startLine = JSON::truncatedToInt(JSON::Value::numberAt(region, QStringLiteral("startLine")));
    return numbers;
}

} // namespace SARIF
