#pragma once

#include "core/number_format.h"
#include "core/text_helpers.h"

#include <QHash>
#include <QString>

namespace kav {

class Session;

// The columns of the settings row (qmv_xtcs) that the loader copies, in the
// table's order, with how their text is read:
//   Flag   -> bool, true unless the text is empty, "0" or "False"
//   Option -> int, the stored integer; -1 when the text is empty or no integer,
//             so that a test such as `== 0` never matches an unset option
//   Number -> double, 0 for an empty text
//   Text   -> the text as stored
//   Raw    -> read, but only through a derived field (no accessor)
// One accessor per column is generated below, named like the column, so no
// caller ever parses a setting text itself.
#define KAV_XTCS_COLUMNS(X)                                                                                            \
    X(cs_cgdj, Option) /* purchase price shown: 0 average cost, 1 last purchase, 2 preset */                           \
    X(cs_xsdj, Option) /* default sale price: 0 preset price, 1 the customer's last price */                           \
    X(cs_xgdj, Flag) /* sale price may be changed on sales */                                                          \
    X(cs_kc, Flag) /* negative stock allowed (returns and sales at zero stock) */                                      \
    X(cs_ysdh, Flag) /* documents carry the partner's own number gl_djh2 */                                            \
    X(cs_spbh, Flag) /* automatic goods codes */                                                                       \
    X(cs_ct, Flag) /* purchase returns only of goods the supplier supplied */                                          \
    X(cs_xt, Flag) /* sales returns only of goods sold to the customer */                                              \
    X(cs_cgyh, Option) /* operators bound to warehouses (on only when 1) */                                            \
    X(cs_xsyh, Option) /* salesmen bound to customers */                                                               \
    X(cs_shdj, Flag) /* approve on save */                                                                             \
    X(cs_shtc, Flag) /* staff, supplier and customer lists scoped to the operator's warehouses */                      \
    X(cs_xjyh, Flag) /* cash and bank accounts on */                                                                   \
    X(cs_cbjs, Option) /* quantity decimals (also qtyDecimals) */                                                      \
    X(cs_xsws, Raw) /* amount decimals: amountDecimals only */                                                         \
    X(cs_zjews, Flag) /* totals keep their own decimals cs_jews */                                                     \
    X(cs_jews, Option) /* total decimals, always 0..8 after loading */                                                 \
    X(cs_ts, Text)                                                                                                     \
    X(cs_hbfh, Text) /* currency symbol in front of amounts */                                                         \
    X(cs_posdj, Flag)                                                                                                  \
    X(cs_tjcyjf, Flag) /* read by the member consumption reversal */                                                   \
    X(cs_posfkws, Option)                                                                                              \
    X(cs_poshooktoday, Flag)                                                                                           \
    X(cs_barunique, Flag) /* payment of one purchase document */                                                       \
    X(cs_zerocost, Flag) /* collection for one sales document */                                                       \
    X(cs_possk, Flag) /* repeated scans of one barcode add up the quantity */                                          \
    X(cs_xsjgts, Option) /* balancing of due and paid: 0 spread over the lines, 1 discount line */                     \
    X(cs_djsh, Option)                                                                                                 \
    X(cs_employ, Flag) /* show the supplier's history on purchases */                                                  \
    X(cs_wxzf, Flag)                                                                                                   \
    X(cs_mchid, Text)                                                                                                  \
    X(cs_key, Text)                                                                                                    \
    X(cs_kp, Flag) /* approvals also write invoice-register rows */                                                    \
    X(cs_hs, Flag) /* prices with tax on purchase and sales documents */                                               \
    X(cs_tax, Number) /* default tax rate, percent */                                                                  \
    X(cs_sms, Flag)                                                                                                    \
    X(cs_hcj, Flag) /* goods pickers search on Enter */                                                                \
    X(cs_sprk, Flag) /* purchase and production lines start with received quantity 0 */                                \
    X(cs_spck, Flag) /* sales and order lines start with issued quantity 0 */                                          \
    X(cs_lsj, Flag) /* retail price on sales */                                                                        \
    X(cs_spcz, Flag)                                                                                                   \
    X(cs_dbdj, Option) /* transfer price: 0 average cost, 1 preset sale price, 2 preset purchase */                    \
    X(cs_jhzk, Flag) /* discounts on */                                                                                \
    X(cs_zdzk, Number) /* lowest sales discount (1 none, 0.8 twenty percent off) */                                    \
    X(cs_ht, Flag) /* contracts on */                                                                                  \
    X(cs_kddy, Flag) /* freight and packing fees on purchase and sales */                                              \
    X(cs_fzdw, Flag) /* auxiliary units and extra barcodes on */                                                       \
    X(cs_cgje, Option) /* purchase paid amount defaults to: 0 the due amount, 1 zero */                                \
    X(cs_xsje, Option) /* sales received amount defaults to: 0 the due amount, 1 zero */                               \
    X(cs_activate, Flag) /* show the customer's history on sales */                                                    \
    X(cs_activatets, Option) /* payment mode default: 0 settle, 1 on account */                                        \
    X(cs_djrq, Option) /* document date default: 0 system date, 1 previous document's date */                          \
    X(cs_dysx, Option) /* print order of lines: 0 as entered, 1 by code, 2 by name */                                  \
    X(cs_cs001, Flag) /* warn when a customer's prepayment is short */                                                 \
    X(cs_cs002, Flag) /* sales cost price may be changed */                                                            \
    X(cs_cs003, Flag) /* stock lists show the first auxiliary unit's quantity */                                       \
    X(cs_cs004, Option)                                                                                                \
    X(cs_cs005, Option) /* fixed number of lines per printed sales slip (0 none) */                                    \
    X(cs_cs006, Option) /* fixed number of lines per printed purchase slip (0 none) */                                 \
    X(cs_cs007, Flag) /* purchase orders on */                                                                         \
    X(cs_cs008, Flag) /* sales orders on */                                                                            \
    X(cs_cs009, Flag)                                                                                                  \
    X(cs_cs010, Flag) /* choose the template when printing a sales slip */                                             \
    X(cs_cs011, Flag) /* choose the template when printing a purchase slip */                                          \
    X(cs_cs012, Flag) /* shelf in the goods data */                                                                    \
    X(cs_cs013, Flag) /* grade prices (levels 1 to 5) */                                                               \
    X(cs_cs014, Flag)                                                                                                  \
    X(cs_cs016, Flag) /* print purchase slips on save */                                                               \
    X(cs_cs017, Flag)                                                                                                  \
    X(cs_cs018, Flag)                                                                                                  \
    X(cs_cs020, Flag)                                                                                                  \
    X(cs_cs021, Flag)                                                                                                  \
    X(cs_cs023, Flag) /* summary ledger shows the difference */                                                        \
    X(cs_cs026, Flag) /* colour in the goods data */                                                                   \
    X(cs_cs031, Raw) /* font size index: formFontSize only */                                                          \
    X(cs_cs032, Option)                                                                                                \
    X(cs_bcqdy, Flag) /* no printing before the document is saved */                                                   \
    X(cs_djzddy, Flag) /* print sales slips on save */                                                                 \
    X(cs_djzddysl, Option)                                                                                             \
    X(cs_tmzdsc, Flag) /* a double click in a goods picker chooses the goods */                                        \
    X(cs_tmtype, Option)                                                                                               \
    X(cs_tmscff, Option) /* read by the goods list */                                                                  \
    X(cs_tx, Flag) /* today's reminders after login */                                                                 \
    X(cs_mryt, Flag) /* tip of the day after login */

// The company's own data (first row of qmv_company).
struct CompanyInfo {
    QString c_name; // full name
    QString c_tele; // phone
    QString c_lxr; // contact person
    QString c_address; // address
    QString c_jc; // short name, shown in the main window caption
    QString c_note; // note
};

// Report template file under report/ that each document kind prints with.
struct ReportFiles {
    QString spxs; // sales bill
    QString xsth; // sales return
    QString kcdb; // stock transfer
    QString cgjh; // purchase receipt
    QString cgth; // purchase return
    QString bmly; // department requisition
    QString bmth; // department return
    QString scrk; // production receipt
    QString sctk; // production return
};

// The backup options (row of qmv_backup) as far as the settings keep them.
struct BackupSettings {
    QString back_auto; // "1" when on, otherwise the stored text
    QString back_exit; // "1" when on, otherwise the stored text
    int back_sj = 0; // automatic backup interval in hours

    bool autoBackup() const { return back_auto == QLatin1String("1"); }
    bool backupOnExit() const { return back_exit == QLatin1String("1"); }
};

// The member points rules (first row of qmv_jfsz), as texts.
// clang-format off
#define KAV_JFSZ_COLUMNS(X) \
    X(jf_jfgz) X(jf_mfje) X(jf_djjf) X(jf_jsrjf) X(jf_jsrjl) X(jf_dbjf) X(jf_dbrq1) X(jf_dbrq2) \
    X(jf_yelj) X(jf_hysk) X(jf_qchy) X(jf_xgxf) X(jf_ick) X(jf_icktype) X(jf_srjflx) X(jf_srjfbs) \
    X(jf_srjfts) X(jf_hyr) X(jf_hyr1) X(jf_hyr2) X(jf_hyrmy1) X(jf_hyrmy2) X(jf_hyrzk)
// clang-format on

struct JfszSettings {
#define KAV_JFSZ_FIELD(name) QString name;
    KAV_JFSZ_COLUMNS(KAV_JFSZ_FIELD)
#undef KAV_JFSZ_FIELD
};

// The settings record of the open account set, as loaded by loadSystemSettings
// after login and at every activation of the main window. Nothing writes it
// back; the settings form writes the table and reloads.
struct SystemSettings {
    // The texts of the loaded columns of qmv_xtcs (lower-case column name ->
    // text, "" for null), after normalisation. Prefer the typed accessors.
    QHash<QString, QString> values;
    QString text(const QString& column) const { return values.value(column.toLower()); }

    // How a text of each kind reads (the accessors use these).
    bool flag(const QString& column) const;
    int option(const QString& column) const;
    double number(const QString& column) const;

    // clang-format off
#define KAV_XTCS_ACCESSOR_Flag(name) bool name() const { return flag(QStringLiteral(#name)); }
#define KAV_XTCS_ACCESSOR_Option(name) int name() const { return option(QStringLiteral(#name)); }
#define KAV_XTCS_ACCESSOR_Number(name) double name() const { return number(QStringLiteral(#name)); }
#define KAV_XTCS_ACCESSOR_Text(name) QString name() const { return text(QStringLiteral(#name)); }
    // clang-format on
#define KAV_XTCS_ACCESSOR_Raw(name)
#define KAV_XTCS_ACCESSOR(name, kind) KAV_XTCS_ACCESSOR_##kind(name)
    KAV_XTCS_COLUMNS(KAV_XTCS_ACCESSOR)
#undef KAV_XTCS_ACCESSOR
#undef KAV_XTCS_ACCESSOR_Raw
#undef KAV_XTCS_ACCESSOR_Text
#undef KAV_XTCS_ACCESSOR_Number
#undef KAV_XTCS_ACCESSOR_Option
#undef KAV_XTCS_ACCESSOR_Flag

    // Operators bound to warehouses: only the exact text "1" switches it on.
    bool warehouseBinding() const
    {
        return text(QStringLiteral("cs_cgyh")) == QLatin1String("1");
    }
    // Total decimals (cs_jews): the amount decimals unless totals keep their own.
    int totalDecimals() const
    {
        return cs_jews();
    }

    // What the number formats and the price-column test need of the record.
    NumberFormatSettings numberFormat() const
    {
        return { amountDecimals, qtyDecimals, text(QStringLiteral("cs_jews")), text(QStringLiteral("cs_hbfh")) };
    }
    PriceRights priceRights() const
    {
        return { canSeeCbj, canSeeXsj };
    }

    int amountDecimals = 2; // cs_xsws, 0..8
    int qtyDecimals = 2; // cs_cbjs, 0..8
    int formFontSize = 10; // cs_cs031 + 8: the point size every form uses

    // Rights read once per load (every other right is asked at the moment).
    bool canSeeCbj = false; // qtcz 16: may see cost prices
    bool canModiDjRq = false; // qtcz 17: may change document dates
    bool canSeeXsj = false; // qtcz 18: may see sale prices
    bool canSeeAllPrice = false; // both of the above
    bool canModiXscbj = false; // xsgl 15: may change the sales cost price

    CompanyInfo company;
    ReportFiles reportFiles;
    BackupSettings backup;
    JfszSettings jfsz;
};

// Fills session.settings from the company row, the settings row, the rights of
// the logged-in operator, the backup row and the points rules. Errors reading
// the company or backup rows propagate; a missing settings column or points
// table ends that part silently, keeping what was read.
void loadSystemSettings(Session& session);

} // namespace kav
