// Write paths of the two-PC walk: orders, stocktakes, department returns, losses, cash and expenses, registrations, repair orders.
#include "write_paths_walk.h"

namespace kavtest::writepaths {

std::vector<WritePath> pathsOfDocumentKinds()
{
    const auto open = openPath;
    const QString kLedgerDetail = QStringLiteral("the ledger detail lists the rows of a goods item the operator chooses first; the walk chooses none yet");
    const QString kOrders = QStringLiteral("purchase and sales orders: the walk has no maker of a pending order yet (SalesOrderTest and "
                                           "the purchase order tests play them against another PC)");
    const QString kLossPage = QStringLiteral("the loss and overflow window keeps entry, pending and approved documents on one page; "
                                             "not driven yet");
    const QString kDeptReturn = QStringLiteral("a department return draws from a requisition line; the walk has no maker of one yet");
    const QString kStocktake = QStringLiteral("stocktakes: the walk has no maker of a pending count yet");
    const QString kZeroBatches = QStringLiteral("deletes every stock batch that holds nothing, as the database holds them then");
    const QString kRepair = QStringLiteral("repair orders: WxglMeanwhileTest plays them against another PC; not driven by the walk");
    const QString kCash = QStringLiteral("cash entries and expenses: the accounts tests (CashTest, ChangedMeanwhileTest) play them "
                                         "against another PC; the walk has no maker yet");
    const QString kRegistration = QStringLiteral("receivable and payable registrations: the walk has no maker yet (AccountDocsFormTest)");
    return {
        open("TF_Bmth", "待审核退回单", "删除单据", kDeptReturn),
        open("TF_Bmth", "待审核退回单", "审核全部", kDeptReturn),
        open("TF_Bmth", "待审核退回单", "更改", kDeptReturn),
        open("TF_Bmth", "部门退回查询", "取消审核", kDeptReturn),
        open("TF_Bsby", "报损", "保存(F5)", kLossPage),
        open("TF_Bsby", "报损", "删除单据", kLossPage),
        open("TF_Bsby", "报损", "审核全部", kLossPage),
        open("TF_Bsby", "报损", "修改", kLossPage),
        open("TF_Bsby", "报损", "取消审核", kLossPage),
        open("TF_Cgd", "待审核采购订单", "删除单据", kOrders),
        open("TF_Cgd", "待审核采购订单", "审核全部", kOrders),
        open("TF_Cgd", "待审核采购订单", "修改", kOrders),
        open("TF_Cgd", "采购订单查询", "取消审核", kOrders),
        open("TF_Cgd", "采购订单查询", "单据作废", kOrders),
        open("TF_Fyjsr", "费用及收入", "修改", kCash),
        open("TF_Fyjsr", "费用及收入", "删除", kCash),
        open("TF_Fyjsr", "费用及收入", "审核全部", kCash),
        open("TF_Fyjsr", "费用及收入统计", "取消审核", kCash),
        open("TF_Kccx", "库存批次查询", "删除库存为0 的数据", kZeroBatches),
        open("TF_Kcpd", "库存盘点查询", "取消审核", kStocktake),
        open("TF_Kcpd", "待审核盘点单", "删除单据", kStocktake),
        open("TF_Kcpd", "待审核盘点单", "审核全部", kStocktake),
        open("TF_Kcpd", "待审核盘点单", "更改日期", kStocktake),
        open("TF_Qmvmx", "", "取消审核", kLedgerDetail),
        open("TF_Spdd", "待审核销售订单", "删除单据", kOrders),
        open("TF_Spdd", "待审核销售订单", "审核全部", kOrders),
        open("TF_Spdd", "待审核销售订单", "修改", kOrders),
        open("TF_Spdd", "销售订单查询", "取消审核", kOrders),
        open("TF_Spdd", "销售订单查询", "单据作废", kOrders),
        open("TF_Wxgl", "维修单管理", "修改", kRepair),
        open("TF_Wxgl", "维修单管理", "删除", kRepair),
        open("TF_Wxgl", "维修记录查询", "修改状态", kRepair),
        open("TF_Xjyh", "现金银行", "修改", kCash),
        open("TF_Xjyh", "现金银行", "删除", kCash),
        open("TF_Xjyh", "现金银行", "审核", kCash),
        open("TF_Xjyh", "现金银行统计", "取消审核", kCash),
        open("TF_Yfkdj", "", "修改", kRegistration),
        open("TF_Yfkdj", "", "删除", kRegistration),
        open("TF_Yfkdj", "", "审核全部", kRegistration),
        open("TF_Yskdj", "", "修改", kRegistration),
        open("TF_Yskdj", "", "删除", kRegistration),
        open("TF_Yskdj", "", "审核全部", kRegistration),
    };
}

} // namespace kavtest::writepaths
