#pragma once

#include <QString>

namespace kav {

// An amount in Chinese capital numerals for printed documents, e.g. "10.05"
// gives 壹拾元零伍分 and "-12.3" gives 负壹拾贰元叁角. Decimals beyond fen are
// dropped, not rounded; zero gives 零元整 without a sign.
// Returns an empty text unless `amount` is a plain decimal number: an optional
// leading minus, digits and at most one point, at least one digit, and at most
// 28 digits before the point.
QString getJeDx(const QString& amount);

// The capitals of an amount the form computed, written first with two
// decimals and nothing before the point below one ("#.00"): 0.05 is ".05",
// which reads 伍分, where "0.05" would read 零伍分.
QString getJeDxOfAmount(double amount);

} // namespace kav
