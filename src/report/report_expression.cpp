/*
 * Turns the text of a report object into what is printed, replacing each bracketed expression by
 * its formatted value. expandText finds the brackets, evaluateExpression runs a Parser over what
 * is inside, and formatValue writes the result. The parser computes while it reads, without
 * building a tree, and asks the ReportContext for every variable, field, aggregate and page
 * number. A value carries text and perhaps a number, and text that reads as a number can be
 * calculated with too. A syntax error stays within its own bracket, which is then printed as
 * written.
 */
#include "report/report_expression.h"

#include "core/db/db.h"
#include "core/rounding.h"

#include <QLocale>

#include <cmath>

namespace kav {

ReportValue ReportValue::ofNumber(double v)
{
    // Sums of binary fractions carry noise (0.1 + 0.2); stored amounts have at
    // most eight decimals, so the result is cut there.
    const double r = std::isfinite(v) ? roundHalfAway(v, 8) : v;
    // The text is made from the rounded number, so what is printed and what is calculated with
    // agree: 0.1 + 0.2 gives 0.3 in both.
    return { numberText(r), r };
}

double ReportValue::toNumber(bool* ok) const
{
    // A stored number wins over the text. Otherwise the text is parsed without thousands
    // separators, so "12.50" is a number but "1,234" is not and counts as 0 with *ok false, as
    // does empty text.
    if (number) {
        if (ok)
            *ok = true;
        return *number;
    }
    bool good = false;
    const double v = text.trimmed().toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

namespace {

struct Aggregator {
    const char* name;
    Aggregate kind;
};

// The names must be in capitals, as call() compares them with the upper-cased function name.
const Aggregator kAggregates[] = {
    { "SUM", Aggregate::Sum },
    { "COUNT", Aggregate::Count },
    { "MIN", Aggregate::Min },
    { "MAX", Aggregate::Max },
    { "AVG", Aggregate::Avg },
};

// Thrown anywhere in the parser and caught in evaluateExpression, so it does not reach the caller.
struct SyntaxError { };

// Recursive descent over one expression:
//   expr    := term (('+' | '-') term)*
//   term    := unary (('*' | '/') unary)*
//   unary   := '-' unary | primary
//   primary := number | 'text' | '(' expr ')' | '<' ref '>' | call | ref
//   ref     := name | name '.' ("field" | name)
//   call    := name '(' [args] ')'
class Parser {
public:
    // The parser keeps references only: the text and the context must outlive it.
    Parser(const QString& s, const ReportContext& ctx)
        : s_(s)
        , ctx_(ctx)
    { }

    ReportValue parseAll()
    {
        ReportValue v = expr();
        skipSpace();
        // Anything left over is an error, so "1 2" fails instead of printing 1.
        if (pos_ != s_.size())
            throw SyntaxError();
        return v;
    }

private:
    const QString& s_;
    const ReportContext& ctx_;
    int pos_ = 0;

    // At the end of the text this gives a null character, which lets the callers look ahead
    // without checking the length.
    QChar peek() const { return pos_ < s_.size() ? s_[pos_] : QChar(); }
    void skipSpace()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    bool eat(QChar c)
    {
        skipSpace();
        if (peek() == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void expect(QChar c)
    {
        if (!eat(c))
            throw SyntaxError();
    }
    // Letters include Chinese ones, and '#' is allowed for names such as PAGE#.
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

    QString name()
    {
        skipSpace();
        const int start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        // The first test also guards the second: at the end of the text there is no character at
        // start to look at. A digit may follow in a name but not begin it.
        if (start == pos_ || s_[start].isDigit())
            throw SyntaxError();
        return s_.mid(start, pos_ - start);
    }

    QString quoted(QChar q)
    {
        // Inside the quotes a doubled quote stands for one.
        QString out;
        // Steps over the opening quote, on which pos_ stands when this is called. 'it''s' gives
        // it's, and text that ends before the closing quote is a syntax error.
        ++pos_;
        while (pos_ < s_.size()) {
            if (s_[pos_] == q) {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == q) {
                    out += q;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return out;
            }
            out += s_[pos_++];
        }
        throw SyntaxError();
    }

    // A data-set field reference "ds."field"" or "ds.field"; returns false for a plain name.
    bool fieldRef(QString* dataSet, QString* field)
    {
        // Whether a name begins a field reference shows only at the dot after it. Without a dot
        // the position goes back, so the caller can read the same name again as a variable, a
        // function or a data set.
        const int save = pos_;
        const QString first = name();
        skipSpace();
        if (peek() != QLatin1Char('.')) {
            pos_ = save;
            return false;
        }
        ++pos_;
        skipSpace();
        *dataSet = first;
        *field = peek() == QLatin1Char('"') ? quoted(QLatin1Char('"')) : name();
        return true;
    }

    // The loop works from left to right, so 10 - 3 - 2 is 5. Each operand is a whole term, which
    // makes * and / bind tighter than + and -.
    ReportValue expr()
    {
        ReportValue v = term();
        for (;;) {
            if (eat(QLatin1Char('+'))) {
                const ReportValue r = term();
                bool a = false, b = false;
                // Text that reads as a number adds as well: '2' + '3' is 5, while 'No. ' + 5 joins
                // to "No. 5". Empty text is no number, so an unset variable + 5 gives the text
                // "5".
                const double x = v.toNumber(&a), y = r.toNumber(&b);
                // Numbers add; anything else joins as text.
                v = (a && b) ? ReportValue::ofNumber(x + y) : ReportValue::ofText(v.text + r.text);
            } else if (eat(QLatin1Char('-'))) {
                const ReportValue r = term();
                // Subtraction has no meaning for text, so an operand that is no number counts as
                // 0.
                v = ReportValue::ofNumber(v.toNumber() - r.toNumber());
            } else {
                return v;
            }
        }
    }

    ReportValue term()
    {
        ReportValue v = unary();
        for (;;) {
            if (eat(QLatin1Char('*'))) {
                v = ReportValue::ofNumber(v.toNumber() * unary().toNumber());
            } else if (eat(QLatin1Char('/'))) {
                const double d = unary().toNumber();
                // Dividing by zero prints 0, so an average or a price over an empty quantity does
                // not put "inf" or "nan" on the paper.
                v = d == 0.0 ? ReportValue::ofNumber(0) : ReportValue::ofNumber(v.toNumber() / d);
            } else {
                return v;
            }
        }
    }

    ReportValue unary()
    {
        // Calls itself, so signs may be repeated: --5 is 5.
        if (eat(QLatin1Char('-')))
            return ReportValue::ofNumber(-unary().toNumber());
        return primary();
    }

    ReportValue primary()
    {
        skipSpace();
        const QChar c = peek();
        if (c.isNull())
            throw SyntaxError();
        if (c == QLatin1Char('\''))
            return ReportValue::ofText(quoted(c));
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.')))
                ++pos_;
            bool ok = false;
            const double v = s_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok)
                throw SyntaxError();
            return ReportValue::ofNumber(v);
        }
        if (eat(QLatin1Char('('))) {
            ReportValue v = expr();
            expect(QLatin1Char(')'));
            return v;
        }
        // Angle brackets hold a single reference, not arithmetic: <a> + <b> is read, <a + b> fails
        // at the expected '>'.
        if (eat(QLatin1Char('<'))) {
            ReportValue v = reference();
            expect(QLatin1Char('>'));
            return v;
        }
        return reference();
    }

    ReportValue reference()
    {
        QString ds, field;
        // The order decides what a name means: a field when a dot follows, a call when '('
        // follows, then a variable, and last a built-in name. A variable called Date therefore
        // hides the built-in one.
        if (fieldRef(&ds, &field))
            return ctx_.field(ds, field);
        const QString id = name();
        if (eat(QLatin1Char('(')))
            return call(id);
        QString value;
        if (ctx_.variable(id, &value))
            return ReportValue::ofText(value);
        return builtin(id);
    }

    ReportValue builtin(const QString& id) const
    {
        // Built-in names are matched in any case, and the page and line counters with or without
        // the '#'.
        const QString key = id.toUpper();
        if (key == QLatin1String("PAGE#") || key == QLatin1String("PAGE"))
            return ReportValue::ofNumber(ctx_.pageNumber());
        if (key == QLatin1String("TOTALPAGES#") || key == QLatin1String("TOTALPAGES"))
            return ReportValue::ofNumber(ctx_.totalPages());
        if (key == QLatin1String("LINE#") || key == QLatin1String("LINE"))
            return ReportValue::ofNumber(ctx_.lineNumber());
        if (key == QLatin1String("DATE"))
            return ReportValue::ofText(ctx_.now().toString(QStringLiteral("yyyy-MM-dd")));
        if (key == QLatin1String("TIME"))
            return ReportValue::ofText(ctx_.now().toString(QStringLiteral("HH:mm:ss")));
        if (key == QLatin1String("NOW"))
            return ReportValue::ofText(ctx_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // An unknown name (say a variable the form did not set) prints nothing.
        return ReportValue::ofText(QString());
    }

    ReportValue call(const QString& id)
    {
        // The opening '(' has been eaten by reference(); each branch here has to eat the closing
        // one itself.
        const QString fn = id.toUpper();
        for (const Aggregator& a : kAggregates) {
            if (fn == QString::fromUtf8(a.name))
                return aggregate(a.kind);
        }
        if (fn == QLatin1String("JEDX")) {
            // The argument can be any expression, and its text is what gets converted: in
            // JEDX(SUM(<ds."je">)) that is the sum as numberText wrote it.
            const ReportValue v = expr();
            expect(QLatin1Char(')'));
            return ReportValue::ofText(ctx_.capitals(v.text));
        }
        // An unknown function is an error, unlike an unknown name, so its bracket is printed as it
        // stands.
        throw SyntaxError();
    }

    // SUM(<ds."field">) and the like; COUNT(ds) counts the rows.
    ReportValue aggregate(Aggregate kind)
    {
        // The angle brackets are optional, but one that was opened must be closed before the ')'.
        const bool angle = eat(QLatin1Char('<'));
        QString ds, field;
        if (!fieldRef(&ds, &field)) {
            if (kind != Aggregate::Count)
                throw SyntaxError();
            // fieldRef went back to the start of the name, so it is read here as the data set. The
            // field stays empty, which tells the context to count rows.
            ds = name();
        }
        if (angle)
            expect(QLatin1Char('>'));
        expect(QLatin1Char(')'));
        return ctx_.aggregate(kind, ds, field);
    }
};

// Index of the ']' that closes the expression opened at `open`, skipping quoted parts.
int closingBracket(const QString& text, int open)
{
    // Null while outside quotes, otherwise the quote that must come next to end them. A ']' inside
    // quotes is passed over, as in ['a]b']. A doubled quote ends the quoted part and opens it
    // again at once, so it needs no case of its own.
    QChar quote;
    for (int i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(']')) {
            return i;
        }
    }
    return -1;
}

QDateTime readDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // A pattern has to fit the whole text, so the forms with and without a time are tried one
    // after another. An invalid result tells formatValue to print the text unchanged.
    for (const char* pattern : { "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss" }) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromUtf8(pattern));
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

} // namespace

ReportValue evaluateExpression(const QString& expr, const ReportContext& ctx, bool* ok)
{
    try {
        Parser p(expr, ctx);
        ReportValue v = p.parseAll();
        if (ok)
            *ok = true;
        return v;
    } catch (const SyntaxError&) {
        // *ok is what tells a failed expression from one that is merely empty, as both give empty
        // text.
        if (ok)
            *ok = false;
        return ReportValue::ofText(QString());
    }
}

QString formatValue(const ReportValue& value, const QString& format, bool hideZeros)
{
    if (value.text.isEmpty() && !value.number)
        return QString();
    bool numeric = false;
    const double n = value.toNumber(&numeric);
    // Comes before the format is looked at, so a zero is hidden with or without one.
    if (hideZeros && numeric && n == 0.0)
        return QString();
    if (format.isEmpty())
        return value.text;
    // Only the first colon divides, so the pattern in "date:yyyy-MM-dd HH:mm" keeps its own.
    const int colon = format.indexOf(QLatin1Char(':'));
    const QString kind = (colon < 0 ? format : format.left(colon)).trimmed().toLower();
    const QString arg = colon < 0 ? QString() : format.mid(colon + 1);
    if (kind == QLatin1String("date")) {
        const QDateTime dt = readDateTime(value.text);
        return dt.isValid() ? dt.toString(arg.isEmpty() ? QStringLiteral("yyyy-MM-dd") : arg) : value.text;
    }
    // A number format leaves words alone: text that is no number prints as it is.
    if (!numeric)
        return value.text;
    bool argOk = false;
    // A missing or unreadable count gives 0 decimals, and larger ones stop at 8. With 1234.5,
    // "fixed:2" prints 1234.50, "thousands:2" prints 1,234.50, and "fixed:12" is treated as
    // "fixed:8".
    const int decimals = std::clamp(arg.trimmed().toInt(&argOk), 0, 8);
    const double r = roundTo(n, decimals);
    if (kind == QLatin1String("fixed"))
        return QString::number(r, 'f', decimals);
    if (kind == QLatin1String("thousands")) {
        QLocale loc = QLocale::c();
        loc.setNumberOptions(QLocale::DefaultNumberOptions); // the C locale omits separators otherwise
        return loc.toString(r, 'f', decimals);
    }
    if (kind == QLatin1String("number"))
        return numberText(r);
    // An unknown kind of format prints the text unformatted, without the rounding above.
    return value.text;
}

// Text outside brackets is copied unchanged; the format and hideZeros apply to each expression on
// its own. On page 3, "[[a] [PAGE#]" gives "[a] 3": the doubled bracket stands for one, and a ']'
// that closes nothing is ordinary text.
QString expandText(const QString& text, const ReportContext& ctx, const QString& format, bool hideZeros)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            out += c;
            i += 2;
            continue;
        }
        const int close = closingBracket(text, i);
        // Without a closing bracket the rest of the text is printed as it is.
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        bool ok = false;
        const ReportValue v = evaluateExpression(text.mid(i + 1, close - i - 1), ctx, &ok);
        // A failed expression keeps its brackets on the paper, so a mistake in a template can be
        // seen, and the expressions after it still expand.
        out += ok ? formatValue(v, format, hideZeros) : text.mid(i, close - i + 1);
        i = close + 1;
    }
    return out;
}

} // namespace kav
