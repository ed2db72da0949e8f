/*
 * Pins the values held by the descriptor tables for posting kinds, document kinds, order tables
 * and ledger row kinds. Most tests walk a table of cases whose expected values are written out as
 * literals, so a change in how a descriptor builds its texts or column names shows up as a
 * mismatch. Descriptors are fetched by code, by flag or through accessor functions and then only
 * read, so the tests share no state and can run in any order. The last test also walks the whole
 * list of ledger row kinds, which catches a kind that its case table does not name.
 */
#include "posting/ledger/discount_balance.h"
#include "posting/kinds/ledger_row_kind.h"
#include "posting/documents/order_docs.h"
#include "posting/kinds/posting_kind.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The four trading kinds build the shared part of their descriptors from a
// few names: what the approval, un-approval, stock check and header change
// read must come out as each kind always had it.
TEST(KindDescriptors, TradingKindsDeriveTheirSharedPartFromTheirNames)
{
    struct Case {
        const char* code;
        const char* flag;
        const char* shortageQty;
        // Expected in both `unapprove.rightPos` and `unapprove.approverRightPos`, so a kind that
        // gives the two different positions fails.
        int rightPos;
        const char* noRight;
        const char* log;
        const char* docText;
        bool takesOut;
        bool refusalCloses;
        const char* laterMoney;
        bool balanced;
    };
    // The columns group the kinds differently: CT and XS take stock out, CJ and CT close on
    // refusal and say 付款, CJ and XS have a balance function. XT shows why the log text has its own
    // column: it logs 商品退货单, while its refusal text and document text say 销售退货单.
    const Case cases[] = {
        { "CJ", "cj", "jh_zsl", 3, "您没有取消审核采购进货单的权限！", "取消审核采购进货单%1", "采购进货单", false,
            true, "付款", true },
        { "CT", "ct", "th_zsl", 6, "您没有取消审核采购退货单的权限！", "取消审核采购退货单%1", "采购退货单", true, true,
            "付款", false },
        { "XS", "xs", "ls_zsl", 3, "您没有取消审核商品销售单的权限！", "取消审核商品销售单%1", "商品销售单", true,
            false, "收款", true },
        { "XT", "xt", "th_zsl", 6, "您没有取消审核销售退货单的权限！", "取消审核商品退货单%1", "销售退货单", false,
            false, "收款", false },
    };
    for (const Case& c : cases) {
        const kav::PostingKind& k = kav::postingKind(QLatin1String(c.code));
        EXPECT_TRUE(k.repairsDupNumbers) << c.code;
        EXPECT_EQ(k.dateChange, kav::DateChange::Numbered) << c.code;
        // The flag is held twice, on the kind and in its trade part, and both copies must match
        // the same literal.
        EXPECT_EQ(k.ledgerFlag, QLatin1String(c.flag)) << c.code;
        EXPECT_EQ(k.trade.flag, QLatin1String(c.flag)) << c.code;
        EXPECT_EQ(k.shortageQty, QLatin1String(c.shortageQty)) << c.code;
        EXPECT_EQ(k.unapprove.rightPos, c.rightPos) << c.code;
        EXPECT_EQ(k.unapprove.approverRightPos, c.rightPos) << c.code;
        EXPECT_EQ(k.unapprove.noRightText, QString::fromUtf8(c.noRight)) << c.code;
        EXPECT_EQ(k.unapprove.logText, QString::fromUtf8(c.log)) << c.code;
        EXPECT_EQ(k.trade.docText, QString::fromUtf8(c.docText)) << c.code;
        EXPECT_EQ(k.trade.takesStockOut(), c.takesOut) << c.code;
        EXPECT_EQ(k.trade.changeRefusalCloses, c.refusalCloses) << c.code;
        EXPECT_EQ(k.trade.laterMoneyWord(), QString::fromUtf8(c.laterMoney)) << c.code;
        // Tests only whether a balance function is present; which one it is gets checked after the
        // loop for the two kinds that have one.
        EXPECT_EQ(k.trade.balance != nullptr, c.balanced) << c.code;
    }
    // CJ and XS swapping functions would still pass the null check above, yet each function works
    // on its own side's tables: `balanceCgjhCe` on the purchase receipt, `balanceSpxsCe` on the
    // sales bill.
    EXPECT_EQ(kav::postingKind(QStringLiteral("CJ")).trade.balance, &kav::balanceCgjhCe);
    EXPECT_EQ(kav::postingKind(QStringLiteral("XS")).trade.balance, &kav::balanceSpxsCe);
}

TEST(KindDescriptors, OrderTablesNameTheirHeaderColumnsByThePrefix)
{
    const kav::OrderTables& p = kav::purchaseOrderTables();
    // Compares addresses, not contents: the accessors must keep returning the same object that the
    // table points to, and an equal copy would fail.
    EXPECT_EQ(p.order, &kav::purchaseOrderKind());
    EXPECT_EQ(p.bill, &kav::purchaseReceiptKind());
    // Order matters, since the lists are compared position by position. The first five names take
    // the header prefix `j_`, but the done and complete columns take `jh_`; on the sales side all
    // seven take `ls_`. The last two also differ in their endings between the sides (`jh_qxsl`
    // against `ls_dhbz`), so swapping the prefix does not turn one set into the other.
    EXPECT_EQ(QStringList({ p.voidCol, p.settlementCol, p.accountCol, p.dueCol, p.paidCol, p.doneCol, p.completeCol }),
        QStringList({ "j_qk", "j_jsfs", "j_kmmc", "j_yfje", "j_sfje", "jh_rksl", "jh_qxsl" }));
    const kav::OrderTables& s = kav::salesOrderTables();
    EXPECT_EQ(s.order, &kav::salesOrderKind());
    EXPECT_EQ(s.bill, &kav::salesBillKind());
    EXPECT_EQ(QStringList({ s.voidCol, s.settlementCol, s.accountCol, s.dueCol, s.paidCol, s.doneCol, s.completeCol }),
        QStringList({ "ls_qk", "ls_jsfs", "ls_kmmc", "ls_yfje", "ls_sfje", "ls_cksl", "ls_dhbz" }));
}

TEST(KindDescriptors, BillKindsNameTheQueryWhereTheyAreUnapproved)
{
    // The sales bill and the sales return are both un-approved in the sales
    // returns query; the purchase receipt in the receipts and returns query.
    struct Case {
        const kav::DocKind* kind;
        const char* query;
    };
    const Case cases[] = {
        { &kav::salesBillKind(), "销售退货查询" },
        { &kav::salesReturnKind(), "销售退货查询" },
        { &kav::purchaseReceiptKind(), "进退货查询" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind->askSaveApprove,
            QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“")
                + QString::fromUtf8(c.query) + QStringLiteral("”功能中取消审核！"))
            << c.kind->code.toStdString();
}

TEST(KindDescriptors, OrderKindsNameTheirTextsByTheDocument)
{
    struct Case {
        const kav::DocKind* kind;
        const char* pending;
        const char* approve;
        const char* saveLog;
        const char* deleteLog;
    };
    // The pending text breaks the line inside the panel name, between 待审核 and the order name, and
    // that break is part of the expected value. The save log is compared with %1 and %2 still
    // unfilled, while the delete log has no placeholder and ends in a colon.
    const Case cases[] = {
        { &kav::purchaseOrderKind(),
            "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购订单，可以在“待审核\r\n\r\n"
            "采购订单”面板中，进行修改及审核操作！",
            "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“采购订单查询”功能中取消审核！",
            "增加未审核采购订单%1，共%2种商品", "删除未审核采购订单：" },
        { &kav::salesOrderKind(),
            "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售订单，可以在“待审核\r\n\r\n"
            "销售订单”面板中，进行修改及审核操作！",
            "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售订单查询”功能中取消审核！",
            "增加未审核销售订单%1，共%2种商品", "删除未审核销售订单：" },
    };
    for (const Case& c : cases) {
        const kav::DocKind& k = *c.kind;
        const std::string code = k.code.toStdString();
        EXPECT_EQ(k.askSavePending, QString::fromUtf8(c.pending)) << code;
        EXPECT_EQ(k.askSaveApprove, QString::fromUtf8(c.approve)) << code;
        EXPECT_EQ(k.saveLogText, QString::fromUtf8(c.saveLog)) << code;
        EXPECT_EQ(k.deleteLogText, QString::fromUtf8(c.deleteLog)) << code;
        EXPECT_EQ(k.onlyDocViewUnapprove, QStringLiteral("取消审核操作只能在“单据表”进行。")) << code;
        // Both order kinds share the same three right numbers; comparing them as one vector shows
        // all three when any differs.
        EXPECT_EQ(
            std::vector<int>({ k.rightEntry, k.rightApprove, k.rightUnapprove }), std::vector<int>({ 18, 19, 20 }))
            << code;
        EXPECT_FALSE(k.scanAccumulates) << code;
        EXPECT_EQ(k.barcodeStop, QStringLiteral("，")) << code;
        EXPECT_FALSE(k.linesCarrySerials) << code;
        EXPECT_FALSE(k.totalOnRoundedTaxPrice) << code;
        // Checks only that each entry is set; none is called. A failure says that one of the three
        // is missing, not which.
        EXPECT_TRUE(k.save.writeHeader && k.save.approve && k.save.unapprove) << code;
        EXPECT_TRUE(k.lists.docView && k.lists.docLines && k.lists.detail) << code;
    }
    // Orders and sales returns that lose their last line log nothing.
    EXPECT_TRUE(kav::purchaseOrderKind().lastLineLogText.isEmpty());
    EXPECT_TRUE(kav::salesOrderKind().lastLineLogText.isEmpty());
    EXPECT_TRUE(kav::salesReturnKind().lastLineLogText.isEmpty());
}

} // namespace

namespace {

// The outbound cost synchronisation reads from the kinds of row which rows it
// takes, whether they carry a sale's cost columns, and which document lines
// follow: exactly the kinds of row and lines it has always handled.
TEST(KindDescriptors, TheOutboundCostSynchronisationTakesTheIssuingRows)
{
    struct Case {
        const char* flag;
        bool salesCost;
        const char* table;
        const char* price;
        const char* amount;
        const char* quantity;
        const char* goods;
    };
    // Some kinds share their lines: jh with hh, and ly with lt. The kinds pl, wp and wt have
    // separate tables but the same columns, and name the goods column `pl_gsn`. The sales kinds xs
    // and xt take price and amount from the cost columns (`ls_cbj`, `ls_zcb`) rather than from
    // `_dj` and `_zje`. For dh the table and value columns are empty, yet the goods column is
    // still `g_sn`.
    const Case cases[] = {
        { "bs", false, "qmv_bssp", "bs_dj", "bs_zje", "bs_sl", "g_sn" },
        { "by", false, "qmv_bysp", "by_dj", "by_zje", "by_sl", "g_sn" },
        { "jh", false, "qmv_khjhsp", "jh_dj", "jh_zje", "jh_sl", "g_sn" },
        { "hh", false, "qmv_khjhsp", "jh_dj", "jh_zje", "jh_sl", "g_sn" },
        { "ly", false, "qmv_bmlysp", "ly_dj", "ly_zje", "ly_sl", "g_sn" },
        { "lt", false, "qmv_bmlysp", "ly_dj", "ly_zje", "ly_sl", "g_sn" },
        { "pl", false, "qmv_scjgdpl", "pl_dj", "pl_zcb", "pl_zsl", "pl_gsn" },
        { "wp", false, "qmv_wfjgdpl", "pl_dj", "pl_zcb", "pl_zsl", "pl_gsn" },
        { "wt", false, "qmv_wftzdpl", "pl_dj", "pl_zcb", "pl_zsl", "pl_gsn" },
        { "xs", true, "qmv_lsxssp", "ls_cbj", "ls_zcb", "ls_sl", "g_sn" },
        { "xt", true, "qmv_xsthsp", "th_cbj", "th_zcb", "th_sl", "g_sn" },
        { "dh", false, "", "", "", "", "g_sn" },
    };
    QStringList synced;
    // Collects the flags from the full list instead of from the cases, so a kind that newly sets
    // `syncsOutboundCost` fails the final comparison until it gets a row above.
    for (const kav::LedgerRowKind* k : kav::ledgerRowKinds()) {
        if (k->syncsOutboundCost)
            synced << k->flag;
    }
    QStringList expected;
    for (const Case& c : cases) {
        expected << QString::fromUtf8(c.flag);
        const kav::LedgerRowKind* k = kav::findLedgerRowKind(QString::fromUtf8(c.flag));
        // Must be an ASSERT: the checks that follow dereference the pointer, so an unknown flag
        // has to end the test here.
        ASSERT_NE(k, nullptr) << c.flag;
        // A false `salesCost` means any value other than `SalesCost`; the test does not say which.
        EXPECT_EQ(k->rewrites == kav::LedgerRowKind::CostColumns::SalesCost, c.salesCost) << c.flag;
        EXPECT_EQ(k->syncLine.table, QString::fromUtf8(c.table)) << c.flag;
        EXPECT_EQ(k->syncLine.price, QString::fromUtf8(c.price)) << c.flag;
        EXPECT_EQ(k->syncLine.amount, QString::fromUtf8(c.amount)) << c.flag;
        EXPECT_EQ(k->syncLine.quantity, QString::fromUtf8(c.quantity)) << c.flag;
        EXPECT_EQ(k->syncLine.goods, QString::fromUtf8(c.goods)) << c.flag;
    }
    // Sorting both lists leaves the order of the kinds free, but duplicates still count: a flag
    // collected twice gives 13 entries against the 12 expected.
    synced.sort();
    expected.sort();
    EXPECT_EQ(synced, expected);
}

} // namespace
