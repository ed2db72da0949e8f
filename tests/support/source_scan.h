#pragma once

// Reading the program's own sources for checks that keep whole kinds of
// fault out: a small C++ tokenizer (comments dropped, literals kept whole)
// and the scans built on it. Each scan takes a source text, so its tests can
// plant a fault in a snippet as well as run over the shipped sources.

#include <string>
#include <vector>

namespace kavtest {

struct SourceToken {
    enum class Kind { Identifier, String, Char, Number, Punct };
    Kind kind = Kind::Punct;
    std::string text; // identifier or punctuation; a literal's content between its quotes, escapes as written
    std::string prefix; // u8, L, u, U, R... before a literal's quote
    std::string suffix; // a user-defined literal's suffix (_L1)
    int line = 0;
};

std::vector<SourceToken> tokenizeSource(const std::string& text);

// A finding of a scan: where and what.
struct SourceFinding {
    std::string file;
    int line = 0;
    std::string what;
};

std::string describe(const std::vector<SourceFinding>& findings);

// Every C++ source and header under the given folders of the source tree
// (relative to it), with its path relative to the tree.
std::vector<std::pair<std::string, std::string>> programSources(const std::vector<std::string>& folders);

// True when a literal's content (escapes as written) stands only for ASCII.
bool literalIsAscii(const std::string& content);

// Latin-1 conversions (QLatin1String, QLatin1StringView, QLatin1Char,
// fromLatin1, "..."_L1) of anything but ASCII literals. Text is UTF-8, so a
// Latin-1 conversion of Chinese text makes garbage that never matches.
std::vector<SourceFinding> scanLatin1(const std::string& file, const std::string& text);

// The SQL texts of a source: runs of adjacent string literals joined (the
// pieces a statement is written in), with the line of their first piece.
std::vector<std::pair<int, std::string>> sqlTexts(const std::string& text);

// Sums compared raw in SQL: sum(...) compared with anything (=0, <>0, >0,
// another sum...) outside a rounding (round(sum(x),8), roundto, numeric8).
// A sum of doubles carries binary remainders, so 10.10+20.20-30.30 is not 0.
std::vector<SourceFinding> scanRawSumComparisons(const std::string& file, const std::string& text);

// Money texts made from a number text that did not pass the program's
// number form: every call of a capitals routine (getJeDx) must take its
// amount from one of the formatters that write at most 15 significant digits
// or fixed decimals (storedNumberText, generalNumberText, sheetNumberText,
// formatNumber, QString::number(x, 'f', n)). A text read back from the
// database, or the shortest form of a computed double, carries binary
// remainders (0.8699999999999999) that the capitals show a fen short.
std::vector<SourceFinding> scanRawMoneyTexts(const std::string& file, const std::string& text);

// Printed amounts in a form other than the program's number form: a
// report variable set by name from the shortest form of a double
// (numberText, plainNumberText), which shows a computed amount with its
// binary remainder (100.1 + 20.2 prints 120.30000000000001); and a figure
// computed in SQL (a sum, arithmetic) read back as text and used as text
// rather than made a number again or given storedNumberText.
std::vector<SourceFinding> scanRawPrintedAmounts(const std::string& file, const std::string& text);

} // namespace kavtest
