#pragma once

#include <QString>

#include <vector>

class QFont;
class QPainter;
class QRectF;

namespace kav {

// Bars of a Code 128 or EAN-13 symbol, drawn by our own code so labels need
// no barcode font.
class Barcode {
public:
    // Code 128 of printable ASCII (space to '~'): code set B, switching to set
    // C for runs of digits. Anything else (Chinese, control characters) gives
    // an invalid barcode.
    static Barcode code128(const QString& text);
    // EAN-13 of 12 digits (the check digit is added) or 13 digits (the check
    // digit must be right); anything else gives an invalid barcode.
    static Barcode ean13(const QString& text);

    // The Code 128 check symbol of start + data symbols: the start value plus
    // each data value times its position, modulo 103.
    static int code128Checksum(const std::vector<int>& startAndData);
    // The EAN-13 check digit of 12 digits; -1 when the text is not 12 digits.
    static int ean13CheckDigit(const QString& twelveDigits);

    bool isValid() const { return valid_; }
    // The readable text: the input for Code 128, all 13 digits for EAN-13.
    const QString& text() const { return text_; }
    // Code 128 symbol values: start, data, check, stop (empty for EAN-13).
    const std::vector<int>& symbols() const { return symbols_; }
    // One entry per module, true for a bar.
    const std::vector<bool>& modules() const { return modules_; }
    bool isEan13() const { return ean_; }

    // Draws the symbol into rect with quiet zones, and the text beneath when
    // asked; an invalid barcode draws only its text.
    void paint(QPainter& p, const QRectF& rect, bool showText, const QFont& font) const;

private:
    bool valid_ = false;
    bool ean_ = false;
    QString text_;
    std::vector<int> symbols_;
    std::vector<bool> modules_;
};

} // namespace kav
