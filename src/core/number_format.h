#pragma once

#include <QString>

#include <optional>

namespace kav {

// The settings that decide how numbers show. The settings loader fills it
// from the settings record; nothing here reads the database.
struct NumberFormatSettings {
    int amountDecimals = 2; // decimals of prices and amounts
    int qtyDecimals = 2; // decimals of quantities
    QString totalDecimals = QStringLiteral("2"); // decimals of totals, as the text "0".."8"
    QString currencySymbol = QStringLiteral("￥"); // shown before amounts; may be empty
};

// What a format routine sets on an edit box, grid column or footer summary.
// A member left empty is not touched by that routine.
struct DisplayFormat {
    std::optional<QString> displayFormat; // pattern for formatNumber
    std::optional<int> decimalPlaces; // digits the editor accepts after the point
    std::optional<int> maxLength; // characters the edit box accepts
    bool currencyEditor = false; // the column edits through a numeric (currency) editor

    bool operator==(const DisplayFormat&) const = default;
};

// Amounts: the currency symbol (or, when it is empty, an optional digit that
// shows nothing), thousands grouping and the amount decimals.
DisplayFormat setJeEditFormat(const NumberFormatSettings& s);
DisplayFormat setJeColFormat(const NumberFormatSettings& s);
DisplayFormat setJeBandColFormat(const NumberFormatSettings& s);
// Footer sums: totals use the total decimals, banded amounts the amount decimals.
DisplayFormat setHjjeSumFormat(const NumberFormatSettings& s);
DisplayFormat setJeBandSumFormat(const NumberFormatSettings& s);
// Quantities: no grouping; with 0 decimals the edit box and the banded grid
// show nothing for zero, the plain grid column and its footer show "0".
DisplayFormat setSlEditFormat(const NumberFormatSettings& s);
DisplayFormat setSlColFormat(const NumberFormatSettings& s);
DisplayFormat setSlSumFormat(const NumberFormatSettings& s);
DisplayFormat setSlBandColFormat(const NumberFormatSettings& s);
DisplayFormat setSlBandSumFormat(const NumberFormatSettings& s);

// Renders `value` with a display pattern, the one conversion behind grids,
// edit boxes and prints:
// - up to three sections separated by ';': positive, negative, zero. An absent
//   or empty section falls back to the first; a negative value shown by the
//   first section gets a leading '-', its own section supplies any sign itself.
//   A value that rounds to zero at the section's decimals counts as zero.
// - '0' a digit always shown, '#' a digit shown only when significant, '.' the
//   decimal point (shown only when decimals follow), ',' anywhere turns on
//   thousands grouping; text in double or single quotes and every other
//   character is copied as it stands (a currency symbol, a '-').
// Digits beyond the first 15 significant ones are zeros, and rounding is half
// away from zero on that decimal form, so 1.005 shows as 1.01.
// An empty pattern gives the general form of the number.
QString formatNumber(double value, const QString& pattern);
// Convenience: formats with the routine's pattern, or the general form when
// the routine left none.
QString formatNumber(double value, const DisplayFormat& format);

} // namespace kav
