/*
 * Reads C++ sources as text and reports places that break rules about Latin-1 conversions and the
 * way sums and amounts are compared or printed. programSources supplies paths and contents, and
 * tokenizeSource cuts a content into tokens. The scans match patterns on those tokens, or on the
 * string literals that sqlTexts rejoins from them, and know nothing of types: they recognise
 * spellings, not meanings. A scan sees one file at a time and keeps no state between calls. Its
 * findings carry the line of the token or text concerned, and describe turns them into readable
 * lines.
 */
#include "source_scan.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <set>

namespace kavtest {

namespace {

// The cast matters: passing a negative char to the <cctype> functions is undefined, and bytes of
// UTF-8 text are negative where char is signed.
bool identStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool identChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

// One pass from left to right. Spaces, comments and preprocessor lines give no token; the others
// carry the line they start on. The text of a string or character literal is what stands between
// its quotes, with escapes left as written, so literalIsAscii has to decode them itself.
std::vector<SourceToken> tokenizeSource(const std::string& s)
{
    std::vector<SourceToken> out;
    int line = 1;
    size_t i = 0;
    const size_t n = s.size();
    // Keeps the line count right over a stretch that is skipped in one step (a block comment, a
    // raw string); without it all later tokens would carry too small a line.
    auto newlines = [&](size_t from, size_t to) {
        line += int(std::count(s.begin() + std::ptrdiff_t(from), s.begin() + std::ptrdiff_t(to), '\n'));
    };
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? n : end + 2;
            newlines(i, stop);
            // A # opens a preprocessor line only when no token has been taken from the same line
            // yet.
            i = stop;
        } else if (c == '#' && (out.empty() || out.back().line != line)) {
            // A preprocessor line (an #include's <...> is no expression).
            while (i < n && s[i] != '\n') {
                // A backslash before the line's end continues the directive. Stepping over both
                // characters keeps the loop from stopping there, which would let the rest of a
                // macro be read as code.
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
        } else if (identStart(c)) {
            size_t j = i;
            while (j < n && identChar(s[j]))
                ++j;
            std::string word = s.substr(i, j - i);
            // A prefix counts only when the quote follows at once: u8"x" becomes one String token
            // with prefix u8, while in u8 = 1 the word is a plain identifier.
            const bool literalPrefix = j < n && (s[j] == '"' || s[j] == '\'')
                && (word == "u8" || word == "L" || word == "u" || word == "U" || word == "R" || word == "u8R"
                    || word == "LR" || word == "uR" || word == "UR");
            if (!literalPrefix) {
                out.push_back({ SourceToken::Kind::Identifier, word, {}, {}, line });
                i = j;
                continue;
            }
            i = j; // the literal follows, with its prefix
            const char q = s[i];
            SourceToken t { q == '"' ? SourceToken::Kind::String : SourceToken::Kind::Char, {}, word, {}, line };
            if (word.back() == 'R' && q == '"') {
                size_t open = s.find('(', i + 1);
                if (open == std::string::npos)
                    open = n - 1;
                // A raw string ends at its own delimiter, not at the first quote or parenthesis:
                // for R"sql(a)b)sql" the text searched for is )sql" and the token's text is a)b.
                // Backslashes have no meaning inside, so none are skipped here.
                const std::string delim = ")" + s.substr(i + 1, open - i - 1) + "\"";
                size_t close = s.find(delim, open + 1);
                if (close == std::string::npos) // unterminated: the rest of the text
                    close = n;
                t.text = s.substr(open + 1, close - open - 1);
                newlines(i, close);
                i = std::min(n, close + delim.size());
            } else {
                size_t k = i + 1;
                while (k < n && s[k] != q)
                    k += s[k] == '\\' ? 2 : 1;
                t.text = s.substr(i + 1, k - i - 1);
                i = k + 1;
            }
            size_t k = i;
            while (k < n && identChar(s[k]))
                ++k;
            // Letters touching the closing quote belong to the literal: "abc"_L1 gets the suffix
            // _L1, which scanLatin1 looks for.
            t.suffix = s.substr(i, k - i);
            i = k;
            out.push_back(t);
        } else if (c == '"' || c == '\'') {
            size_t k = i + 1;
            while (k < n && s[k] != c && s[k] != '\n')
                k += s[k] == '\\' ? 2 : 1;
            SourceToken t { c == '"' ? SourceToken::Kind::String : SourceToken::Kind::Char, s.substr(i + 1, k - i - 1),
                {}, {}, line };
            i = k + 1;
            size_t e = i;
            while (e < n && identChar(s[e]))
                ++e;
            t.suffix = s.substr(i, e - i);
            i = e;
            out.push_back(t);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            // Digit separators stay inside the number. Otherwise the ' in 1'000 would open a
            // character literal and swallow the code after it.
            while (j < n && (identChar(s[j]) || s[j] == '.' || s[j] == '\''))
                ++j;
            out.push_back({ SourceToken::Kind::Number, s.substr(i, j - i), {}, {}, line });
            i = j;
        } else {
            // Operators of two characters become one token, so the scans can compare with "::" or
            // "->" directly. Longer ones are split: <<= gives << and =. The >> that closes nested
            // templates is one token too.
            static const char* const twos[] = { "::", "->", "<=", ">=", "==", "!=", "&&", "||", "<<", ">>" };
            std::string p(1, c);
            for (const char* two : twos)
                if (s.compare(i, 2, two) == 0)
                    p = two;
            out.push_back({ SourceToken::Kind::Punct, p, {}, {}, line });
            i += p.size();
        }
    }
    return out;
}

// Gives one "file:line: what" line for each finding, and an empty text when there are none.
std::string describe(const std::vector<SourceFinding>& findings)
{
    std::string out;
    for (const SourceFinding& f : findings)
        out += f.file + ":" + std::to_string(f.line) + ": " + f.what + "\n";
    return out;
}

// Collects the .cpp and .h files under each folder, at any depth, as pairs of path and content.
// Paths are relative to the source root, and a file that cannot be opened is left out. A folder
// named together with one of its subfolders gives the files of the subfolder twice.
std::vector<std::pair<std::string, std::string>> programSources(const std::vector<std::string>& folders)
{
    std::vector<std::pair<std::string, std::string>> out;
    const QString root = QStringLiteral(KAV_SOURCE_DIR);
    for (const std::string& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + QString::fromStdString(folder),
            { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            out.emplace_back(path.mid(root.size() + 1).toStdString(), f.readAll().toStdString());
        }
    }
    // QDirIterator promises no order; sorting by path makes the findings come in the same order on
    // every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Takes a literal as written in the source and judges the characters it stands for. A raw byte of
// 0x80 or more fails at once. Numeric escapes are decoded first: \x41 is 65 and passes, \xe9 is
// 233 and fails, \377 is 255 and fails. Other escapes, such as \n, leave the value at 0 and pass.
bool literalIsAscii(const std::string& content)
{
    for (size_t i = 0; i < content.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(content[i]);
        if (c >= 0x80)
            return false;
        if (c != '\\' || i + 1 >= content.size())
            continue;
        // Moving onto the escaped character here means an escaped backslash is used up as a pair,
        // so an x after it is not taken for a hexadecimal escape.
        const char e = content[++i];
        unsigned long value = 0;
        if (e == 'x') {
            size_t j = i + 1;
            while (j < content.size() && std::isxdigit(static_cast<unsigned char>(content[j])))
                ++j;
            // The leading 0 keeps std::stoul from throwing when no digit follows the x.
            value = std::stoul("0" + content.substr(i + 1, j - i - 1), nullptr, 16);
            // One short of the next character, because the loop's own ++i adds the last step.
            i = j - 1;
        } else if (e >= '0' && e <= '7') {
            size_t j = i;
            while (j < content.size() && j < i + 3 && content[j] >= '0' && content[j] <= '7')
                ++j;
            value = std::stoul(content.substr(i, j - i), nullptr, 8);
            i = j - 1;
        } else if (e == 'u' || e == 'U') {
            const size_t len = e == 'u' ? 4 : 8;
            value = std::stoul("0" + content.substr(i + 1, len), nullptr, 16);
            i += len;
        }
        if (value >= 0x80)
            return false;
    }
    return true;
}

// Reports Latin-1 conversions whose input is not shown to be ASCII by the source itself.
// QLatin1String("abc") passes; QLatin1String(name) is reported even if name happens to hold ASCII,
// since the tokens cannot prove it. A literal with the suffix _L1 is judged by its content alone.
std::vector<SourceFinding> scanLatin1(const std::string& file, const std::string& text)
{
    static const std::set<std::string> conversions { "QLatin1String", "QLatin1StringView", "QLatin1Char",
        "QLatin1Literal", "fromLatin1" };
    const std::vector<SourceToken> t = tokenizeSource(text);
    std::vector<SourceFinding> out;
    for (size_t i = 0; i < t.size(); ++i) {
        const SourceToken& tok = t[i];
        if ((tok.kind == SourceToken::Kind::String || tok.kind == SourceToken::Kind::Char) && tok.suffix == "_L1") {
            if (!literalIsAscii(tok.text))
                out.push_back({ file, tok.line, "non-ASCII \"" + tok.text + "\"_L1" });
            continue;
        }
        if (tok.kind != SourceToken::Kind::Identifier || !conversions.count(tok.text))
            continue;
        size_t k = i + 1;
        // A parameter of this type (QLatin1String name) holds what its caller converted.
        if (k + 1 < t.size() && t[k].kind == SourceToken::Kind::Identifier
            && (t[k + 1].text == "," || t[k + 1].text == ")"))
            continue;
        if (k < t.size() && t[k].kind == SourceToken::Kind::Identifier) // a variable: QLatin1String s(...)
            ++k;
        // Without an argument there is nothing to judge, so the bare type name is reported, as in
        // std::vector<QLatin1String>.
        if (k >= t.size() || (t[k].text != "(" && t[k].text != "{")) {
            out.push_back({ file, tok.line, tok.text + " used other than on a literal" });
            continue;
        }
        const std::string close = t[k].text == "(" ? ")" : "}";
        int depth = 0;
        size_t end = k;
        bool onlyLiterals = true;
        bool reported = false;
        std::string arg;
        // Walks to the bracket that closes the argument, gathering its text for the message.
        // Several string literals side by side still count as literal; an operator, a name, a
        // nested bracket or a prefixed literal does not.
        for (; end < t.size(); ++end) {
            if (t[end].text == t[k].text && t[end].kind == SourceToken::Kind::Punct)
                ++depth;
            else if (t[end].text == close && t[end].kind == SourceToken::Kind::Punct && --depth == 0)
                break;
            if (end == k)
                continue;
            const bool literal = t[end].kind == SourceToken::Kind::String
                || (t[end].kind == SourceToken::Kind::Char && tok.text == "QLatin1Char");
            if (!literal || !t[end].prefix.empty())
                onlyLiterals = false;
            if (literal && !literalIsAscii(t[end].text)) {
                out.push_back({ file, tok.line, tok.text + " of non-ASCII \"" + t[end].text + "\"" });
                reported = true;
                break;
            }
            arg += (arg.empty() ? "" : " ") + t[end].text;
        }
        // The second case is an empty argument: the closing bracket follows the opening one
        // directly. A literal already reported as non-ASCII is not reported again.
        if (!reported && (!onlyLiterals || end == k + 1))
            out.push_back({ file, tok.line, tok.text + "(" + arg + "): not a literal, so not ASCII by construction" });
        // Resuming at the end of the argument keeps a conversion nested inside it from being
        // reported a second time.
        i = end;
    }
    return out;
}

// Returns every string literal of the text, SQL or not, with the line of its first piece.
// Neighbouring literals are joined as C++ joins them, so "select a " "from b" is one statement.
// Any token between them, a + for instance, starts a new text.
std::vector<std::pair<int, std::string>> sqlTexts(const std::string& text)
{
    const std::vector<SourceToken> t = tokenizeSource(text);
    std::vector<std::pair<int, std::string>> out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != SourceToken::Kind::String)
            continue;
        std::pair<int, std::string> run { t[i].line, t[i].text };
        while (i + 1 < t.size() && t[i + 1].kind == SourceToken::Kind::String)
            run.second += t[++i].text;
        out.push_back(run);
    }
    return out;
}

namespace {

// The length does not change, so a position found in the lowered text is valid in the original as
// well; scanRawSumComparisons relies on this to quote a sum as it was written.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The dot makes t.amount and 0.01 single operands.
bool isWordChar(char c)
{
    return identChar(c) || c == '.';
}

// The end (one past the matching parenthesis) of a parenthesised group opening at `open`.
size_t groupEnd(const std::string& s, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        // Parentheses inside quotes do not count. A doubled quote needs no special case: 'it''s'
        // is passed as two literals, one right after the other.
        if (s[i] == '\'') { // an SQL string literal
            i = s.find('\'', i + 1);
            if (i == std::string::npos)
                return s.size();
        } else if (s[i] == '(') {
            ++depth;
        } else if (s[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return s.size();
}

size_t skipSpace(const std::string& s, size_t i)
{
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// A comparison operator starting at i (its length), or 0.
size_t comparisonAt(const std::string& s, size_t i)
{
    // The longer operators come first, so >= is measured as 2 and not as 1.
    for (const char* op : { "<>", "!=", ">=", "<=", "==", "=", ">", "<" })
        if (s.compare(i, std::char_traits<char>::length(op), op) == 0)
            return std::char_traits<char>::length(op);
    return 0;
}

// Whether the operand chain that starts at `from` (after a value) reaches a
// comparison before anything that ends the expression: arithmetic with
// numbers, names and parenthesised groups is followed through.
bool chainReachesComparison(const std::string& s, size_t from)
{
    // For "sum(a) - sum(b) > 0", starting after sum(a), the minus is followed, sum(b) is passed as
    // a call, and the > gives true. For "round(sum(a), 2) > 0" the comma ends the walk with false:
    // a sum inside a rounding call is not compared raw.
    size_t i = skipSpace(s, from);
    while (i < s.size()) {
        if (comparisonAt(s, i))
            return true;
        const char c = s[i];
        if (c != '+' && c != '-' && c != '*' && c != '/')
            return false;
        i = skipSpace(s, i + 1);
        if (i < s.size() && s[i] == '(') {
            i = groupEnd(s, i);
        } else {
            // Besides names and numbers, ? and % are accepted, so bound parameters and
            // placeholders such as %1 count as operands.
            while (i < s.size() && (isWordChar(s[i]) || s[i] == '?' || s[i] == '%'))
                ++i;
            if (i < s.size() && s[i] == '(') // a function call
                i = groupEnd(s, i);
        }
        i = skipSpace(s, i);
    }
    return false;
}

// Whether the operand chain that ends just before `to` is preceded by a comparison.
bool chainFollowsComparison(const std::string& s, size_t to)
{
    // The mirror of chainReachesComparison, walking left. In "x > b - sum(a)" it starts before
    // sum, steps over the minus and b, and meets the >. Reaching the start of the text, a comma or
    // an opening parenthesis gives false.
    size_t i = to;
    while (i > 0) {
        while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1])))
            --i;
        if (i == 0)
            return false;
        const char c = s[i - 1];
        // The > of an arrow -> is no comparison.
        if (c == '=' || c == '>' || c == '<')
            return !(c == '>' && i >= 2 && s[i - 2] == '-');
        if (c != '+' && c != '-' && c != '*' && c != '/')
            return false;
        --i;
        while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1])))
            --i;
        if (i > 0 && s[i - 1] == ')') { // a group or a call: back to its opening
            int depth = 0;
            while (i > 0) {
                --i;
                if (s[i] == ')')
                    ++depth;
                else if (s[i] == '(' && --depth == 0)
                    break;
            }
        }
        // Takes a plain operand, or the function's name when a parenthesised group was just
        // passed.
        while (i > 0 && (isWordChar(s[i - 1]) || s[i - 1] == '?' || s[i - 1] == '%'))
            --i;
    }
    return false;
}

} // namespace

// Works in two passes over the SQL texts. The first reports sums compared directly and collects
// the names given to the other ones; the second reports comparisons of those names. The names must
// be complete before the second pass, because a text may compare a name that a later text defines.
std::vector<SourceFinding> scanRawSumComparisons(const std::string& file, const std::string& text)
{
    std::vector<SourceFinding> out;
    // A statement is often put together from several texts (a where or an
    // order added later): names given to sums count in every text of the file.
    std::vector<std::string> aliases;
    const auto texts = sqlTexts(text);
    for (const auto& [line, raw] : texts) {
        const std::string sql = lower(raw);
        for (size_t at = sql.find("sum"); at != std::string::npos; at = sql.find("sum", at + 3)) {
            // Skips words that merely end in sum, such as checksum; the test for a parenthesis
            // below drops the ones that go on, such as summary.
            if (at > 0 && identChar(sql[at - 1]))
                continue;
            const size_t open = skipSpace(sql, at + 3);
            if (open >= sql.size() || sql[open] != '(')
                continue;
            const size_t end = groupEnd(sql, open);
            const std::string expr = raw.substr(at, end - at);
            // Operands of one chain: go back over a leading sign or other sums.
            size_t start = at;
            while (start > 0 && (sql[start - 1] == '-' || sql[start - 1] == '+'))
                --start;
            if (chainReachesComparison(sql, end) || chainFollowsComparison(sql, start)) {
                out.push_back({ file, line, "raw comparison of " + expr });
                continue;
            }
            // sum(...) as name: the name compared later is the raw sum.
            size_t k = end;
            // Looks for the name given to the whole expression, so "sum(a) / 2 as half" records
            // half. A comma or closing parenthesis stops it first: in "round(sum(a), 2) as total"
            // the name stands for the rounded value and is not recorded.
            while (k < sql.size() && sql[k] != ',' && sql[k] != ')' && sql.compare(k, 4, " as ") != 0
                && sql.compare(k, 5, " from") != 0)
                k = sql[k] == '(' ? groupEnd(sql, k) : k + 1;
            if (sql.compare(k, 4, " as ") == 0) {
                const size_t a = skipSpace(sql, k + 4);
                size_t b = a;
                while (b < sql.size() && identChar(sql[b]))
                    ++b;
                if (b > a)
                    aliases.push_back(sql.substr(a, b - a));
            }
        }
    }
    std::sort(aliases.begin(), aliases.end());
    // Without this, a name defined in two texts would have each of its comparisons reported twice.
    aliases.erase(std::unique(aliases.begin(), aliases.end()), aliases.end());
    for (const auto& [line, raw] : texts) {
        const std::string sql = lower(raw);
        for (const std::string& alias : aliases) {
            for (size_t at = sql.find(alias); at != std::string::npos; at = sql.find(alias, at + alias.size())) {
                const size_t after = at + alias.size();
                // The name must stand as a whole word: total is not found in subtotal or
                // total_qty.
                if ((at > 0 && identChar(sql[at - 1])) || (after < sql.size() && identChar(sql[after])))
                    continue;
                size_t start = at;
                // For "0 < t.total" the walk to the left has to begin before t, or the dot would
                // end it before the < is seen.
                if (start > 0 && sql[start - 1] == '.') { // a qualified name
                    --start;
                    while (start > 0 && identChar(sql[start - 1]))
                        --start;
                }
                if (chainReachesComparison(sql, after) || chainFollowsComparison(sql, start))
                    out.push_back({ file, line, "raw comparison of the sum named " + alias });
            }
        }
    }
    return out;
}

namespace {

// The index of the bracket closing the one opened at `open` ("(", "{" or
// "["), or the size of `t` when it is not closed.
size_t bracketEnd(const std::vector<SourceToken>& t, size_t open)
{
    // One depth serves all three kinds of bracket, which is enough for sources that compile. Only
    // Punct tokens count, so a literal holding "(" does not disturb it.
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind != SourceToken::Kind::Punct)
            continue;
        const std::string& p = t[i].text;
        if (p == "(" || p == "{" || p == "[")
            ++depth;
        else if ((p == ")" || p == "}" || p == "]") && --depth == 0)
            return i;
    }
    return t.size();
}

} // namespace

// Reports calls of getJeDx whose argument is not wholly the result of a known formatter.
// getJeDx(formatNumber(x)) and getJeDx(QString::number(x, 'f', 2)) pass;
// getJeDx(QString::number(x)), getJeDx(x) and getJeDx(formatNumber(x) + y) are reported. The
// formatter's name must be the first thing in the argument, and a new formatter has to be added to
// the set below.
std::vector<SourceFinding> scanRawMoneyTexts(const std::string& file, const std::string& text)
{
    static const std::set<std::string> sinks { "getJeDx" };
    static const std::set<std::string> formatters { "storedNumberText", "generalNumberText", "sheetNumberText",
        "formatNumber" };
    const std::vector<SourceToken> t = tokenizeSource(text);
    std::vector<SourceFinding> out;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != SourceToken::Kind::Identifier || !sinks.count(t[i].text) || t[i + 1].text != "(")
            continue;
        // Its declaration or definition: QString getJeDx(const QString& ...).
        if (i > 0 && t[i - 1].kind == SourceToken::Kind::Identifier && t[i - 1].text == "QString")
            continue;
        const size_t close = bracketEnd(t, i + 1);
        const size_t first = i + 2;
        std::string arg;
        for (size_t k = first; k < close; ++k)
            arg += (arg.empty() ? "" : " ") + t[k].text;
        bool sound = false;
        if (first < close && t[first].kind == SourceToken::Kind::Identifier) {
            size_t call = first + 1; // the formatter's opening parenthesis
            bool fixed = false;
            if (formatters.count(t[first].text)) {
                sound = true;
            } else if (t[first].text == "QString" && first + 3 < close && t[first + 1].text == "::"
                && t[first + 2].text == "number") {
                call = first + 3;
                // QString::number without a format may give an exponent, so it passes only with
                // 'f' among its arguments.
                for (size_t k = call; k < close; ++k)
                    fixed = fixed || (t[k].kind == SourceToken::Kind::Char && t[k].text == "f");
                sound = fixed;
            }
            // The formatter's call must be the whole argument.
            sound = sound && call < close && t[call].text == "(" && bracketEnd(t, call) + 1 == close;
        }
        if (!sound)
            out.push_back({ file, t[i].line, t[i].text + "(" + arg + "): not in the program's number form" });
        // Goes on after the call; when its bracket is never closed, only the name is passed, so
        // the rest is still scanned.
        i = close < t.size() ? close : i;
    }
    return out;
}

namespace {

// The end of the argument starting at `from` inside a group ending at
// `close`: the next comma at its own depth, or `close`.
size_t argumentEnd(const std::vector<SourceToken>& t, size_t from, size_t close)
{
    // Nested brackets are jumped over whole: in "f(a, b), c" the end is the second comma. Angle
    // brackets are not brackets here, so a comma between template arguments does end the argument.
    for (size_t k = from; k < close; ++k) {
        if (t[k].kind != SourceToken::Kind::Punct)
            continue;
        if (t[k].text == "(" || t[k].text == "{" || t[k].text == "[")
            k = bracketEnd(t, k);
        else if (t[k].text == ",")
            return k;
    }
    return close;
}

// A variable's name written as a literal: "name", QStringLiteral("name"),
// QString::fromUtf8("name"), u"name"_s.
bool nameLiteralAt(const std::vector<SourceToken>& t, size_t from, size_t end)
{
    // Passes over the wrapping names, :: and ( until a string appears. Any other token before it,
    // such as a + or a number, means the argument is not a plain name.
    for (size_t k = from; k < end; ++k) {
        if (t[k].kind == SourceToken::Kind::String)
            return true;
        if (t[k].kind != SourceToken::Kind::Identifier && t[k].text != "(" && t[k].text != "::")
            return false;
    }
    return false;
}

// Shortest-form conversions of a double inside [from, end).
void shortestForms(const std::string& file, const std::vector<SourceToken>& t, size_t from, size_t end,
    const std::string& name, std::vector<SourceFinding>& out)
{
    // Searches the whole value at any depth, so a numberText call inside a larger expression is
    // found too. A name preceded by QString is a declaration and is passed over.
    for (size_t k = from; k + 1 < end; ++k) {
        if (t[k].kind == SourceToken::Kind::Identifier && (t[k].text == "numberText" || t[k].text == "plainNumberText")
            && t[k + 1].text == "(" && !(k > 0 && t[k - 1].text == "QString")) {
            out.push_back({ file, t[k].line, "printed " + name + " in the shortest form (" + t[k].text + ")" });
        }
    }
}

// True when the select list of a statement computes a figure: a sum, an
// average, or arithmetic on columns.
bool computesFigure(const std::string& sql)
{
    // Looks only at the text between the first select and the first " from " after it, or the end
    // when there is none. "select sum(a) from t" and "select qty*price from t" compute a figure;
    // "select name from t where a*b > 1" does not.
    const std::string s = lower(sql);
    const size_t from = s.find("select");
    if (from == std::string::npos)
        return false;
    const size_t to = s.find(" from ", from);
    std::string list = s.substr(from + 6, to == std::string::npos ? std::string::npos : to - from - 6);
    // Removed first, because the star of count(*) would be taken for a multiplication below.
    for (size_t at = list.find("count(*)"); at != std::string::npos; at = list.find("count(*)"))
        list.erase(at, 8);
    for (const char* f : { "sum(", "sum (", "avg(", "total(" }) {
        const size_t at = list.find(f);
        if (at != std::string::npos && (at == 0 || !identChar(list[at - 1])))
            return true;
    }
    for (size_t k = 0; k < list.size(); ++k) {
        if (list[k] != '*' && list[k] != '/')
            continue;
        // a.* and select * name columns.
        size_t b = k;
        while (b > 0 && list[b - 1] == ' ')
            --b;
        if (list[k] == '*' && (b == 0 || list[b - 1] == '.' || list[b - 1] == ','))
            continue;
        return true;
    }
    return false;
}

bool isConversion(const std::string& name)
{
    // isEmpty is listed with the number conversions because it only asks whether there is a value
    // and prints nothing.
    static const std::set<std::string> conversions { "toDouble", "toInt", "toLongLong", "toUInt", "toFloat", "isEmpty" };
    return conversions.count(name) > 0;
}

} // namespace

// Makes two independent checks at each token: a report variable given a number in its shortest
// form, and an SQL figure fetched through value(...) that stays text. The second starts from
// suspicion and passes the call only when a conversion, a wrapping formatter or the later uses of
// a variable clear it.
std::vector<SourceFinding> scanRawPrintedAmounts(const std::string& file, const std::string& text)
{
    const std::vector<SourceToken> t = tokenizeSource(text);
    std::vector<SourceFinding> out;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // A report variable set by name: vars.set("name", value),
        // setVariable("name", value), or a pair { "name", value }.
        const bool call = t[i].kind == SourceToken::Kind::Identifier
            && (t[i].text == "set" || t[i].text == "setVariable") && t[i + 1].text == "(" && i > 0
            && (t[i - 1].text == "." || t[i - 1].text == "->" || t[i].text == "setVariable");
        const bool pair = t[i].kind == SourceToken::Kind::Punct && t[i].text == "{";
        if (call || pair) {
            const size_t open = call ? i + 1 : i;
            const size_t close = bracketEnd(t, open);
            const size_t comma = argumentEnd(t, open + 1, close);
            // Exactly two arguments are required, the first a literal name. This keeps ordinary
            // braces and longer initialiser lists out of the check.
            if (comma < close && nameLiteralAt(t, open + 1, comma) && argumentEnd(t, comma + 1, close) == close) {
                std::string name;
                for (size_t k = open + 1; k < comma; ++k)
                    name = t[k].kind == SourceToken::Kind::String ? t[k].text : name;
                shortestForms(file, t, comma + 1, close, "\"" + name + "\"", out);
            }
        }
        // A figure computed in SQL and read back as text: it carries the
        // binary remainder of the sum until it is made a number again or
        // given the program's number form.
        if (t[i].kind != SourceToken::Kind::Identifier || t[i].text != "value" || t[i + 1].text != "(" || i == 0
            || (t[i - 1].text != "." && t[i - 1].text != "->"))
            continue;
        const size_t close = bracketEnd(t, i + 1);
        const size_t firstEnd = argumentEnd(t, i + 2, close);
        std::string sql;
        // Tokens other than strings become a space, so a statement built from pieces can still be
        // judged: "select sum(" + col + ") from t" keeps its sum( and its from.
        for (size_t k = i + 2; k < firstEnd; ++k)
            sql += t[k].kind == SourceToken::Kind::String ? t[k].text : std::string(" ");
        if (!computesFigure(sql))
            continue;
        if (close + 2 < t.size() && t[close + 1].text == "." && isConversion(t[close + 2].text))
            continue;
        // The receiver's start: db.value, s.db().value, db_.value...
        size_t start = i - 1;
        // In num(s.db().value(...)) this goes left over db() and s and stops behind the
        // parenthesis of num, which the next test then sees as the wrapping call. That test also
        // requires the wrapper to close right after value's own parenthesis, so the figure is its
        // whole argument.
        while (start > 0
            && (t[start - 1].kind == SourceToken::Kind::Identifier || t[start - 1].text == "."
                || t[start - 1].text == "->" || t[start - 1].text == ")" || t[start - 1].text == "(")) {
            if (t[start - 1].text == "(") {
                // Only the empty call of db(): stop at a wrapping call.
                if (!(start < t.size() && t[start].text == ")"))
                    break;
            }
            --start;
        }
        if (start >= 2 && t[start - 1].text == "(" && t[start - 2].kind == SourceToken::Kind::Identifier
            && (t[start - 2].text == "num" || t[start - 2].text == "storedNumberText" || t[start - 2].text == "numeric8")
            && bracketEnd(t, start - 1) == close + 1)
            continue;
        // Kept in a variable: every use of it converts it.
        if (start >= 2 && t[start - 1].text == "=" && t[start - 2].kind == SourceToken::Kind::Identifier) {
            const std::string var = t[start - 2].text;
            // Holds until one use fails, so a variable that is never used again passes.
            bool sound = true;
            int depth = 0;
            for (size_t k = close + 1; k < t.size() && depth >= 0; ++k) {
                // Depth 0 is the block of the assignment. Its closing brace takes the depth to -1
                // and ends the search, so uses beyond that block are not looked at.
                if (t[k].text == "{")
                    ++depth;
                else if (t[k].text == "}")
                    --depth;
                if (t[k].kind != SourceToken::Kind::Identifier || t[k].text != var)
                    continue;
                const bool converted = k + 2 < t.size() && t[k + 1].text == "." && isConversion(t[k + 2].text);
                // Compared with a literal, or given another value.
                const bool compared
                    = k + 1 < t.size() && (t[k + 1].text == "==" || t[k + 1].text == "!=" || t[k + 1].text == "=");
                const bool formed = k >= 2 && t[k - 1].text == "(" && t[k - 2].text == "storedNumberText";
                sound = sound && (converted || compared || formed);
            }
            if (sound)
                continue;
        }
        out.push_back({ file, t[i].line, "a figure computed in SQL kept as text: " + sql });
    }
    return out;
}

} // namespace kavtest
