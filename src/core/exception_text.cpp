#include "core/exception_text.h"

#include "core/db/db.h"
#include "core/db/disk_full.h"
#include "core/db/not_writable.h"

#include <QDebug>
#include <QRegularExpression>

namespace kav {

namespace {

// Faults that name the first account set's file while the file itself is
// sound: another copy holds it for a moment, it or its folder cannot be
// written, or its disk is full. Telling the operator its format is not
// recognised and ending the program would be wrong on both counts (and a
// lock is gone a moment later), so these are shown like any other error.
bool soundFileFault(const QString& message, const QString& lower)
{
    return isBusyText(message) || isNotWritableText(message) || isDiskFullText(message)
        || lower.contains(QLatin1String("readonly database")) || lower.contains(QLatin1String("read-only database"));
}

// Does a path (a "/" at the start of a word) or a server location ("scheme://")
// begin at `i`?
bool startsPath(const QString& s, qsizetype i)
{
    static const QString before = QStringLiteral("\"'“‘「『《（(【[：:，,=");
    if (i > 0 && !s.at(i - 1).isSpace() && !before.contains(s.at(i - 1)))
        return false;
    if (s.at(i) == QLatin1Char('/'))
        return true;
    static const QRegularExpression scheme(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

// Where a path that began at `start` ends: at the end of its line or at a
// mark no path of the program's messages holds (a quote, full-width
// punctuation, an English colon, comma or semicolon before a space). A
// folder's name may hold spaces; a server location holds none.
qsizetype pathEnd(const QString& s, qsizetype start)
{
    static const QString marks = QStringLiteral("\r\n\t\"“”‘’「」『』《》（）【】，。；：！？、");
    const bool location = s.at(start) != QLatin1Char('/');
    qsizetype i = start;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (marks.contains(c) || (location && c.isSpace()))
            break;
        if ((c == QLatin1Char(':') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            && (i + 1 == s.size() || s.at(i + 1).isSpace()))
            break;
    }
    return i;
}

// The message in lower case, less the paths and server locations inside it.
QString lowerOutsidePaths(const QString& message)
{
    QString out;
    out.reserve(message.size());
    qsizetype words = 0; // the first character not yet copied
    for (qsizetype i = 0; i < message.size();) {
        if (!startsPath(message, i)) {
            ++i;
            continue;
        }
        const qsizetype end = pathEnd(message, i);
        out += message.mid(words, i - words).toLower();
        out += message.mid(i, end - i);
        words = i = end;
    }
    return out + message.mid(words).toLower();
}

// A refusal of a text too long for its column, which the engine or the data
// layer words in English, said in the operator's words; "" for any other
// message.
QString refusalInChinese(const QString& message)
{
    // A text longer than its column: the data layer's check of a write
    // names the column and its width.
    static const QRegularExpression tooLong(
        QStringLiteral("value too long for column (\\w+)\\.(\\w+) of type \\w+\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = tooLong.match(message); m.hasMatch())
        return kTextTooLong.arg(m.captured(2), m.captured(1), m.captured(3));
    // ...or the server's own check of a width.
    static const QRegularExpression serverTooLong(
        QStringLiteral("value too long for type [\\w ]+\\(\\s*(\\d+)\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = serverTooLong.match(message); m.hasMatch())
        return kTextTooLongNoColumn.arg(m.captured(1));
    // The other refusals, by SQLite's words, the server's words or its
    // error state (a verbose server message carries "ERROR:  23505: ...").
    // The first that matches tells: a constraint's own kind before the
    // general constraint.
    struct Refusal {
        QRegularExpression words;
        const QString& text;
    };
    const auto refusal = [](const char* pattern, const QString& text) {
        return Refusal { QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption), text };
    };
    // Compiled once: every message the handler shows goes through them.
    static const Refusal refusals[] = {
        refusal("unique constraint failed|duplicate key value violates unique constraint|:  23505: ", kDuplicateRefused),
        refusal("not null constraint failed|violates not-null constraint|:  23502: ", kMissingValueRefused),
        refusal("foreign key constraint failed|violates foreign key constraint|:  23503: ", kLinkedRowRefused),
        refusal("check constraint failed|violates check constraint|constraint failed|:  23514: |:  23P01: ", kRuleRefused),
        refusal("numeric field overflow|out of range for type|\\b(small|big)?int(eger)? out of range|integer overflow"
                "|value out of range|:  22003: ",
            kNumberRefused),
        refusal("database is locked|database table is locked|could not serialize access|deadlock detected"
                "|could not obtain lock|canceling statement due to lock timeout|:  (40001|40P01|55P03): ",
            kDatabaseBusy),
        refusal("server closed the connection unexpectedly|no connection to the server|terminating connection"
                "|connection to server was lost|ssl connection has been closed unexpectedly|:  08\\w{3}: ",
            kConnectionLost),
        refusal("database or disk is full|no space left on device|could not extend file|:  53100: ", kDiskFull),
        refusal("readonly database|read-only database|read-only transaction|:  25006: ", kReadOnly),
    };
    for (const Refusal& r : refusals)
        if (r.words.match(message).hasMatch())
            return r.text;
    return QString();
}

} // namespace

ExceptionOutcome describeException(const QString& message)
{
    const QString lower = message.toLower();
    if (lower.contains(QLatin1String("qmv.mdb")) && !soundFileFault(message, lower)) {
        // The operator is told only that the set cannot be read; which file
        // and why stays in the program's log.
        qWarning().noquote() << QStringLiteral("The account set cannot be read, the program ends:") << message;
        return { QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"), true };
    }
    if (const QString chinese = refusalInChinese(message); !chinese.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Refused:") << message;
        return { chinese, false };
    }
    // Only the message's own words are lower-cased, never a path or a
    // server location inside it: on this system "Shop2" and "shop2" are two
    // folders (and two databases on a server), and a lower-cased path would
    // send the operator to one that does not exist.
    return { lowerOutsidePaths(message), false };
}

} // namespace kav
