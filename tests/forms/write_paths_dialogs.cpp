// Write paths of the two-PC walk: header, date and payment dialogs of documents and the commands of the query windows.
#include "write_paths_walk.h"

namespace kavtest::writepaths {

std::vector<WritePath> pathsOfHeaderDialogs()
{
    const auto open = openPath;
    const QString kViewPage = QStringLiteral("a view of the query window whose pop-up is that of its document list, played on the "
                                             "window's own page");
    const QString kPayOnBill = QStringLiteral("a receipt or payment dialog against an approved bill: not driven by the walk yet "
                                              "(ReusedNumberTest plays it against a reused number)");
    const QString kDialogNotSeen = QStringLiteral("the header and date dialog this command opens is not reached by the walk's "
                                                  "dialog driver yet (the per-area tests TradeHeaderChangeTest and "
                                                  "DocFrameCloseTest play it against another PC)");
    const QString kWholeReturn = QStringLiteral("a new return drawn from a bill the operator picks in its dialog");
    return {
        open("TF_Bmly", "待审核领用单", "更改", kDialogNotSeen),
        open("TF_Cgd_Modi", "", "保存(F5)", kSubDialog),
        open("TF_Cgjh", "待审核采购单", "修改", kDialogNotSeen),
        open("TF_Cgjh", "待审核采购单", "更改日期", kDialogNotSeen),
        open("TF_Cgjh", "采购进货查询", "整单退货", kWholeReturn),
        open("TF_Cgth", "待审核退货单", "更改", kDialogNotSeen),
        open("TF_Cgth", "采购退货", "整单退货", kWholeReturn),
        open("TF_Cgth_Zdth_Search_GhsSele", "", "修改(F9)", kSubDialog),
        open("TF_Jthcx", "", "修改", kDialogNotSeen),
        open("TF_Jthcx", "", "整单退货", kWholeReturn),
        open("TF_Jthcx", "", "单据付款", kPayOnBill),
        open("TF_Jthcx", "明细表", "取消审核", kViewPage),
        open("TF_Jthcx", "明细表", "修改", kViewPage),
        open("TF_Jthcx", "明细表", "整单退货", kWholeReturn),
        open("TF_Jthcx", "汇总表", "取消审核", kViewPage),
        open("TF_Jthcx", "汇总表", "修改", kViewPage),
        open("TF_Jthcx", "汇总表", "整单退货", kWholeReturn),
        open("TF_Kcdb", "待审核调拨单", "修改", kDialogNotSeen),
        open("TF_ModiDateJh", "", "保存(F5)", kSubDialog),
        open("TF_ModiDateXs", "", "保存(F5)", kSubDialog),
        open("TF_Scrk", "待审核入库单", "更改", kDialogNotSeen),
        open("TF_Spxs", "商品销售查询", "整单退货", kWholeReturn),
        open("TF_Spxs", "待审核销售单", "修改", kDialogNotSeen),
        open("TF_Spxs", "待审核销售单", "更改日期", kDialogNotSeen),
        open("TF_Xsdjcx", "", "修改", kDialogNotSeen),
        open("TF_Xsdjcx", "", "整单退货", kWholeReturn),
        open("TF_Xsdjcx", "", "单据收款", kPayOnBill),
        open("TF_Xsdjcx", "以曲线图显示", "取消审核", kViewPage),
        open("TF_Xsdjcx", "以曲线图显示", "修改", kViewPage),
        open("TF_Xsdjcx", "以曲线图显示", "整单退货", kWholeReturn),
        open("TF_Xsdjcx", "日销售统计图", "取消审核", kViewPage),
        open("TF_Xsdjcx", "日销售统计图", "修改", kViewPage),
        open("TF_Xsdjcx", "日销售统计图", "整单退货", kWholeReturn),
        open("TF_Xsdjcx", "明细表", "取消审核", kViewPage),
        open("TF_Xsdjcx", "明细表", "修改", kViewPage),
        open("TF_Xsdjcx", "明细表", "整单退货", kWholeReturn),
        open("TF_Xsdjcx", "汇总表", "取消审核", kViewPage),
        open("TF_Xsdjcx", "汇总表", "修改", kViewPage),
        open("TF_Xsdjcx", "汇总表", "整单退货", kWholeReturn),
        open("TF_Xsth", "待审核退货单", "更改", kDialogNotSeen),
        open("TF_Xsth_Search_KhSele", "", "修改(F9)", kSubDialog),
        open("TF_Yfkgl_Fk", "", "保存(F5)", kSubDialog),
        open("TF_Yskgl_Sk", "", "保存(F5)", kSubDialog),
    };
}

} // namespace kavtest::writepaths
