#include "core/figure_rights.h"

#include "core/session.h"

#include <QHash>
#include <QSet>

namespace kav {

namespace {

using R = FigureRight;

// Fields whose figure needs the same right wherever it shows.
const QHash<QString, FigureRight>& fixedFields()
{
    static const QHash<QString, FigureRight> t = [] {
        QHash<QString, FigureRight> h;
        auto put = [&h](R right, std::initializer_list<const char*> fields) {
            for (const char* f : fields)
                h.insert(QString::fromUtf8(f), right);
        };
        put(R::Cost,
            {
                // Goods and their units: preset purchase price, last purchase
                // price, cost price, moving-average cost.
                "g_jj", "g_scjj", "g_cbj", "g_pjjj",
                // Stock ledger and stock rows: cost, stock value, opening value.
                "gl_cbj", "gl_zcb", "gl_pjjj", "gl_kczje", "gl_sqje", "kc_cbj", "kc_zcb",
                // The cost carried by sales lines, returns, staging and the till.
                "ls_cbj", "ls_zcb", "ls_cbj2", "th_cbj", "th_zcb", "ts_cbj", "ts_zcb", "ts_cbj2", "pos_cbj",
                "pos_zcb",
                // Purchase lines (receipts, orders, their log) and headers, a
                // customer loan's lines (taken out at cost), supplier quotes.
                "jh_dj", "jh_je", "jh_taxdj", "jh_taxje", "jh_zje", "j_yfje", "j_sfje", "j_yhje", "j_hkje", "j_fpje", "j_yf", "j_bzf", "gb_bj",
                // Stock documents valued at cost: losses, overflows, stocktakes
                // (核算单价, 盈亏金额), requisitions and department returns,
                // production, splits and bundles, processing.
                "db_dj", "bs_dj", "bs_zje", "by_dj", "by_zje", "pd_dj", "pd_zje", "ly_dj", "ly_zje", "sc_dj", "sc_zje",
                "sc_yfje", "sc_sfje", "sc_yhje", "cf_dj", "cf_zje", "cf_cbj", "kb_dj", "kb_zje", "kb_cbj", "jg_cb",
                "jg_zcb", "pl_dj", "pl_cb", "pl_zcb", "wf_cb", "wf_zcb", "wf_dj", "ws_cb", "ws_zcb", "ws_dj",
                "tmp_ckje", "tmp_rkje",
                // Stored summaries and year-end rows: values at cost, purchases.
                "hz_kczje", "hz_rkzje", "hz_glkczje", "js_zje", "js_cgje", "js_xscb", "yy_cgje", "yy_xscb",
                // Aliases the program's statements give a cost or a stock value.
                "cbj", "cbjj", "zcb", "zcbj", "glcbj", "glzcb", "azcb", "pjjj", "kczje", "glkczje",
            });
        put(R::Sale,
            {
                // Goods: preset sale price, level prices, retail, member and
                // special prices; price lists and customer quotes.
                "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_hyj", "g_tj", "gp_price", "kb_bj",
                // Sales lines and headers (bills, orders, exchanges), retail
                // prices of returns, staging and the ledger, the till.
                "ls_dj", "ls_dj2", "ls_je", "ls_taxdj", "ls_taxje", "ls_zje", "ls_lsj", "ls_zhje", "ls_dhdj", "ls_yfje",
                "ls_sfje", "ls_yhje", "ls_hkje", "ls_fpje", "ls_yf", "ls_bzf", "th_lsj", "ts_lsj", "gl_lsj", "pos_dj",
                "pos_zje", "pos_lsj", "pos_zhje", "pos_yfje", "pos_sfje",
                // A transfer's sale price; year-end sales.
                "db_sj", "js_xsje", "yy_xsje",
                // The front desk's sheets and templates, repair parts.
                "pz_dj", "pz_zje", "pz_yfje", "pz_sfje", "pz_yhje", "mb_dj", "mb_zje", "mb_hjje", "mb_xsje", "wx_dj",
                "wx_zje", "wx_zhje", "wx_pjfy", "wx_hjfy",
                // The sale price a statement computes (price times discount).
                "sj",
            });
        put(R::CostAndSale,
            {
                // Margins: profit and margin rate, wherever computed.
                "gl_lr", "ls_lr", "th_lr", "js_xslr", "yy_xslr", "lr", "lrl", "xslr", "zlr", "profit",
                // The preset purchase price taken as the sales cost (a flag
                // that tells how the margin is made); the summary's outgoing
                // amount, at sale prices and at cost.
                "g_gdcbj", "hz_ckzje",
            });
        // The stock of every warehouse, and of the first auxiliary unit.
        put(R::Stock, { "g_kc", "fzkc" });
        return h;
    }();
    return t;
}

// Fields whose figure is a cost or a sale price as the rows they stand on are
// priced: returns (purchase or sales), staging (pickers of every kind), the
// stock ledger (a purchase row or a sale), a transfer's amount (at cost or at
// the sale price, by the settings; its price is the cost, its sale price
// db_sj).
const QSet<QString>& basisFields()
{
    static const QSet<QString> s = [] {
        QSet<QString> out;
        for (const char* f : { "th_dj", "th_je", "th_taxdj", "th_taxje", "th_zje", "th_zhje", "th_yfje", "th_sfje",
                 "th_hkje", "th_fpje", "ts_dj", "ts_je", "ts_taxdj", "ts_taxje", "ts_zje", "gl_dj", "gl_je", "gl_zje",
                 "gl_taxdj", "gl_taxje", "db_zje" })
            out.insert(QString::fromUtf8(f));
        return out;
    }();
    return s;
}

FigureRight byBasis(PriceBasis basis)
{
    switch (basis) {
    case PriceBasis::Cost:
        return R::Cost;
    case PriceBasis::Sale:
        return R::Sale;
    case PriceBasis::Mixed:
        break;
    }
    return R::CostAndSale;
}

QString bareField(const QString& field)
{
    QString f = field.trimmed().toLower();
    const qsizetype dot = f.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        f = f.mid(dot + 1);
    return f;
}

} // namespace

FigureRight figureRightOf(const QString& field, PriceBasis basis)
{
    const QString f = bareField(field);
    const auto it = fixedFields().constFind(f);
    if (it != fixedFields().constEnd())
        return *it;
    if (basisFields().contains(f))
        return byBasis(basis);
    return R::None;
}

FigureRight printVariableRightOf(const QString& variable, PriceBasis basis)
{
    static const QSet<QString> figures = [] {
        QSet<QString> s;
        for (const char* v : { "xxyf", "xxsf", "xxyh", "yf", "sf", "yf2", "khqk", "ljqkje", "yunfei", "baozfei", "fpje" })
            s.insert(QString::fromUtf8(v).toLower());
        return s;
    }();
    // A split's or a bundle's cost and its value at cost.
    if (variable.compare(QLatin1String("cfCbj"), Qt::CaseInsensitive) == 0
        || variable.compare(QLatin1String("cfZje"), Qt::CaseInsensitive) == 0)
        return R::Cost;
    return figures.contains(variable.toLower()) ? byBasis(basis) : R::None;
}

PriceBasis ledgerPrices(const QStringList& flags)
{
    bool sale = false, cost = false;
    for (const QString& f : flags) {
        const bool s = f.compare(QLatin1String("xs"), Qt::CaseInsensitive) == 0
            || f.compare(QLatin1String("xt"), Qt::CaseInsensitive) == 0;
        (s ? sale : cost) = true;
    }
    return sale == cost ? PriceBasis::Mixed : sale ? PriceBasis::Sale : PriceBasis::Cost;
}

bool FigureRights::maySee(FigureRight right) const
{
    switch (right) {
    case R::None:
        return true;
    case R::Cost:
        return cost;
    case R::Sale:
        return sale;
    case R::CostAndSale:
        return cost && sale;
    case R::Stock:
        return allStock;
    }
    return false;
}

QStringList FigureRights::hidden(const QStringList& fields, PriceBasis basis) const
{
    QStringList out;
    for (const QString& f : fields)
        if (!maySee(f, basis))
            out << f;
    return out;
}

FigureRights figureRights(const Session& session)
{
    const SystemSettings& st = session.settings;
    return { st.canSeeCbj, st.canSeeXsj, !(st.warehouseBinding() && !session.isAdminRole()) };
}

QString wholeStock(const FigureRights& rights, const QString& table)
{
    return rights.maySee(FigureRight::Stock) ? table + QStringLiteral("g_kc") : QStringLiteral("null");
}

Rows withoutHiddenFigures(Rows rows, const FigureRights& rights, PriceBasis basis)
{
    std::vector<int> cols;
    for (int c = 0; c < rows.columnCount(); ++c)
        if (!rights.maySee(rows.columns()[c], basis))
            cols.push_back(c);
    if (cols.empty())
        return rows;
    for (auto& row : rows.data_)
        for (int c : cols)
            if (size_t(c) < row.size())
                row[size_t(c)] = QVariant();
    return rows;
}

} // namespace kav
