// Write paths of the two-PC walk: the lines of pending documents (their lower lists) and of the operator's drafts.
#include "write_paths_walk.h"

namespace kavtest::writepaths {

std::vector<WritePath> pathsOfLines()
{
    const auto open = openPath;
    const QString kPendingLine = QStringLiteral("a line of the pending document's lower list: played against another PC by PendingTabsTest "
                                                "and PendingWritesTest; the walk's driver does not select a lower line yet");
    const QString kDraftLines = QStringLiteral("the lines of the operator's own unsaved draft (the same login on two PCs: StaleDraftTest)");
    return {
        open("TF_Bmly", "待审核领用单", "修改商品", kPendingLine),
        open("TF_Bmly", "待审核领用单", "删除商品", kPendingLine),
        open("TF_Bmly", "部门领用单", "修改商品", kDraftLines),
        open("TF_Bmly", "部门领用单", "删除商品", kDraftLines),
        open("TF_Bmth", "待审核退回单", "修改商品", kPendingLine),
        open("TF_Bmth", "待审核退回单", "删除商品", kPendingLine),
        open("TF_Bmth", "部门退回单", "修改商品", kDraftLines),
        open("TF_Bmth", "部门退回单", "删除商品", kDraftLines),
        open("TF_Bsby", "报损", "修改商品", kPendingLine),
        open("TF_Bsby", "报损", "删除商品", kPendingLine),
        open("TF_Cgd", "待审核采购订单", "修改商品", kPendingLine),
        open("TF_Cgd", "待审核采购订单", "删除商品", kPendingLine),
        open("TF_Cgd", "采购订单", "修改商品", kDraftLines),
        open("TF_Cgd", "采购订单", "删除商品", kDraftLines),
        open("TF_Cgjh", "待审核采购单", "修改商品", kPendingLine),
        open("TF_Cgjh", "待审核采购单", "删除商品", kPendingLine),
        open("TF_Cgjh", "采购进货", "修改商品", kDraftLines),
        open("TF_Cgjh", "采购进货", "删除商品", kDraftLines),
        open("TF_Cgth", "待审核退货单", "修改商品", kPendingLine),
        open("TF_Cgth", "待审核退货单", "删除商品", kPendingLine),
        open("TF_Cgth", "采购退货", "修改商品", kDraftLines),
        open("TF_Cgth", "采购退货", "删除商品", kDraftLines),
        open("TF_Kcdb", "库存调拨单", "修改商品", kDraftLines),
        open("TF_Kcdb", "库存调拨单", "删除商品", kDraftLines),
        open("TF_Kcdb", "待审核调拨单", "修改商品", kPendingLine),
        open("TF_Kcdb", "待审核调拨单", "删除商品", kPendingLine),
        open("TF_Kcpd", "库存盘点单", "修改商品", kDraftLines),
        open("TF_Kcpd", "库存盘点单", "删除商品", kDraftLines),
        open("TF_Kcpd", "待审核盘点单", "修改商品", kPendingLine),
        open("TF_Kcpd", "待审核盘点单", "删除商品", kPendingLine),
        open("TF_Scrk", "待审核入库单", "修改商品", kPendingLine),
        open("TF_Scrk", "待审核入库单", "删除商品", kPendingLine),
        open("TF_Scrk", "生产入库单", "修改商品", kDraftLines),
        open("TF_Scrk", "生产入库单", "删除商品", kDraftLines),
        open("TF_Sctk", "待审核退库单", "修改商品", kPendingLine),
        open("TF_Sctk", "待审核退库单", "删除商品", kPendingLine),
        open("TF_Spdd", "待审核销售订单", "修改商品", kPendingLine),
        open("TF_Spdd", "待审核销售订单", "删除商品", kPendingLine),
        open("TF_Spdd", "销售订单", "修改商品", kDraftLines),
        open("TF_Spdd", "销售订单", "删除商品", kDraftLines),
        open("TF_Spxs", "商品销售", "修改商品", kDraftLines),
        open("TF_Spxs", "商品销售", "删除商品", kDraftLines),
        open("TF_Spxs", "待审核销售单", "修改商品", kPendingLine),
        open("TF_Spxs", "待审核销售单", "删除商品", kPendingLine),
        open("TF_Xsth", "待审核退货单", "修改商品", kPendingLine),
        open("TF_Xsth", "待审核退货单", "删除商品", kPendingLine),
        open("TF_Xsth", "销售退货", "修改商品", kDraftLines),
        open("TF_Xsth", "销售退货", "删除商品", kDraftLines),
    };
}

} // namespace kavtest::writepaths
