// The table of the rights over figures: which right each field's figure
// needs, wherever it shows, and what the operators may see of them.
#include "core/figure_rights.h"

#include <gtest/gtest.h>

namespace {

using kav::FigureRight;
using kav::FigureRights;
using kav::PriceBasis;

// Most fields carry a fixed right, and the basis passed in is ignored: g_jj needs Cost even under
// a Sale basis. Fields such as th_dj and db_zje follow the basis instead, and gl_dj under Mixed
// needs both rights, since its rows may hold either kind. A table prefix ("a.g_scjj") and upper
// case ("LS_CBJ") do not change the answer.
TEST(FigureRightsTable, EachFieldNeedsTheRightOfWhatItIsValuedAt)
{
    struct Case {
        const char* field;
        PriceBasis basis;
        FigureRight right;
    } const cases[] = {
        // Costs and purchase prices, whatever the caption says.
        { "g_jj", PriceBasis::Sale, FigureRight::Cost },
        { "g_pjjj", PriceBasis::Mixed, FigureRight::Cost },
        { "a.g_scjj", PriceBasis::Mixed, FigureRight::Cost },
        { "LS_CBJ", PriceBasis::Sale, FigureRight::Cost },
        { "gl_kczje", PriceBasis::Mixed, FigureRight::Cost },
        { "jh_dj", PriceBasis::Mixed, FigureRight::Cost },
        { "pd_dj", PriceBasis::Mixed, FigureRight::Cost }, // 核算单价
        { "pd_zje", PriceBasis::Mixed, FigureRight::Cost }, // 盈亏金额
        { "db_dj", PriceBasis::Sale, FigureRight::Cost },
        // Sale prices, level and retail prices included.
        { "g_sj", PriceBasis::Cost, FigureRight::Sale },
        { "g_sj3", PriceBasis::Mixed, FigureRight::Sale },
        { "g_lsj", PriceBasis::Mixed, FigureRight::Sale },
        { "ls_zje", PriceBasis::Mixed, FigureRight::Sale },
        { "db_sj", PriceBasis::Cost, FigureRight::Sale },
        // Margins need both.
        { "gl_lr", PriceBasis::Sale, FigureRight::CostAndSale },
        { "lrl", PriceBasis::Mixed, FigureRight::CostAndSale },
        // A price whose meaning follows its rows.
        { "th_dj", PriceBasis::Cost, FigureRight::Cost },
        { "th_dj", PriceBasis::Sale, FigureRight::Sale },
        { "gl_dj", PriceBasis::Mixed, FigureRight::CostAndSale },
        { "ts_zje", PriceBasis::Sale, FigureRight::Sale },
        { "db_zje", PriceBasis::Cost, FigureRight::Cost },
        // Stock of every warehouse.
        { "g_kc", PriceBasis::Mixed, FigureRight::Stock },
        { "fzkc", PriceBasis::Mixed, FigureRight::Stock },
        // Everything else.
        { "kc_sl", PriceBasis::Mixed, FigureRight::None },
        { "k_yfje", PriceBasis::Cost, FigureRight::None },
        { "g_name", PriceBasis::Mixed, FigureRight::None },
    };
    // The failure text prints the field and then the basis as a number, which tells apart the rows
    // that list th_dj twice.
    for (const Case& c : cases)
        EXPECT_EQ(kav::figureRightOf(QString::fromLatin1(c.field), c.basis), c.right) << c.field << int(c.basis);
}

TEST(FigureRightsTable, OperatorsSeeWhatTheirRightsLetThem)
{
    // The three flags stand for cost, sale and stock, in that order, and true means the operator
    // may see the figure. Left without values, as for admin, nothing is hidden.
    const FigureRights admin, noCost { false, true, true }, noSale { true, false, true }, bound { true, true, false };
    const QStringList fields { "g_jj", "g_sj", "gl_lr", "g_kc", "kc_sl" };
    EXPECT_EQ(admin.hidden(fields), QStringList());
    // gl_lr needs both rights, so losing either one hides it: it appears here and again in the
    // noSale list.
    EXPECT_EQ(noCost.hidden(fields), QStringList({ "g_jj", "gl_lr" }));
    EXPECT_EQ(noSale.hidden(fields), QStringList({ "g_sj", "gl_lr" }));
    EXPECT_EQ(bound.hidden(fields), QStringList({ "g_kc" }));
    // Even with no rights at all kc_sl stays visible, because it needs none.
    EXPECT_EQ(FigureRights::none().hidden(fields), QStringList({ "g_jj", "g_sj", "gl_lr", "g_kc" }));

    kav::Rows rows;
    // Built by hand, so the parts must be kept in step: one bit flag for each column, and index_
    // giving each name its position in the data rows.
    rows.columns_ = { "g_sn", "th_dj", "th_sl" };
    rows.bitColumn_ = { false, false, false };
    rows.index_ = { { "g_sn", 0 }, { "th_dj", 1 }, { "th_sl", 2 } };
    rows.data_ = { { "A", 287.13, 1 } };
    // A hidden figure is turned to null while its column stays, so code that looks columns up by
    // name still finds it. The result is a copy: rows keeps 287.13 and is used again below, where
    // the Cost basis lets this same operator see the price.
    const kav::Rows shown = kav::withoutHiddenFigures(rows, noSale, PriceBasis::Sale);
    EXPECT_EQ(shown.text(0, "g_sn"), "A");
    EXPECT_TRUE(shown.raw(0, "th_dj").isNull());
    EXPECT_EQ(shown.text(0, "th_sl"), "1");
    EXPECT_EQ(kav::withoutHiddenFigures(rows, noSale, PriceBasis::Cost).text(0, "th_dj"), "287.13");
}

TEST(FigureRightsTable, ADocumentsHeaderFiguresFollowItsPricesAndLedgerRowsTheirKinds)
{
    EXPECT_EQ(kav::printVariableRightOf("xxyf", PriceBasis::Cost), FigureRight::Cost);
    EXPECT_EQ(kav::printVariableRightOf("khqk", PriceBasis::Sale), FigureRight::Sale);
    // Like g_jj above, cfCbj needs Cost even on a document with sale prices, whereas xxyf and khqk
    // are asked with the basis they follow.
    EXPECT_EQ(kav::printVariableRightOf("cfCbj", PriceBasis::Sale), FigureRight::Cost);
    EXPECT_EQ(kav::printVariableRightOf("comName", PriceBasis::Cost), FigureRight::None);
    EXPECT_EQ(kav::ledgerPrices({ "xs", "xt" }), PriceBasis::Sale);
    EXPECT_EQ(kav::ledgerPrices({ "cj", "sc" }), PriceBasis::Cost);
    // One kind outside the sale group is enough to make the whole ledger Mixed, and a Mixed price
    // such as gl_dj then asks for both rights.
    EXPECT_EQ(kav::ledgerPrices({ "xs", "ly" }), PriceBasis::Mixed);
}

} // namespace
