/*
 * Turns the loaded settings record into a PostingSettings value, replacing decimals outside 0 to 8
 * with 2 and keeping the struct's defaults for several columns that were not loaded.
 */
#include "posting/posting_settings.h"

#include "core/session.h"
#include "core/text_helpers.h"


namespace kav {

namespace {

// Decimals as the settings loader normalises them: an integer 0..8, else 2.
// A column that was never loaded (no settings read yet) counts as the default.
int decimalsSetting(const SystemSettings& s, const char* column, int fallback)
{
    const QString key = QString::fromLatin1(column);
    if (!s.values.contains(key))
        return fallback;
    bool ok = false;
    const int n = s.text(key).trimmed().toInt(&ok);
    // A loaded but blank column means 0 decimals, while text such as "abc" gives the fallback; "9"
    // does parse and becomes 2 by the range check below.
    if (!ok)
        return s.text(key).trimmed().isEmpty() ? 0 : fallback;
    return (n < 0 || n > 8) ? 2 : n;
}

}  // namespace

PostingSettings PostingSettings::from(const Session& session)
{
    const SystemSettings& s = session.settings;
    PostingSettings p;
    p.qtyDecimals = decimalsSetting(s, "cs_cbjs", 2);
    p.amountDecimals = decimalsSetting(s, "cs_xsws", 2);
    if (s.values.contains(QStringLiteral("cs_zjews")) && isTrueValue(s.text(QStringLiteral("cs_zjews")))) {
        const QString jews = s.text(QStringLiteral("cs_jews")).trimmed();
        bool ok = false;
        const int n = jews.toInt(&ok);
        // A blank cs_jews fails to parse and gives 2 here, whereas decimalsSetting reads a blank
        // column as 0.
        p.totalDecimals = (!ok || n < 0 || n > 8) ? 2 : n;
    } else {
        p.totalDecimals = p.amountDecimals;
    }
    if (s.values.contains(QStringLiteral("cs_kc")))
        p.negativeStockAllowed = isTrueValue(s.text(QStringLiteral("cs_kc")));
    if (s.values.contains(QStringLiteral("cs_xsjgts")))
        p.discountBalancing = s.text(QStringLiteral("cs_xsjgts")).trimmed();
    p.costFromStockRow = isTrueValue(s.text(QStringLiteral("cs_cs009")));
    return p;
}

}  // namespace kav
