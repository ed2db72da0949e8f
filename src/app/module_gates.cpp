/*
 * Ties the main window's buttons to the rights they need and the forms they open, and decides
 * whether the operator may go on. The records are built once, on first use, and then only read. A
 * caller finds a record by button name and hands it to passGate(), which asks the session for the
 * rights and reports a refusal through the prompt. Opening the form is left to the caller, who
 * finds its name and lifetime in the record.
 */
#include "app/module_gates.h"

#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"

namespace kav {

namespace {

using C = ModuleGate::Check;
using Ch = ModuleGate::Chain;

// These strings are set up during static initialisation and copied into the table on its first
// use. Code that runs before main() in another source must therefore not ask for the table, or the
// panel names could still be empty.
const QString kIn = QStringLiteral("入库管理");
const QString kOut = QStringLiteral("出库管理");
const QString kStock = QStringLiteral("库存管理");
const QString kReports = QStringLiteral("统计报表");
const QString kAccounts = QStringLiteral("往来账款");
const QString kSystem = QStringLiteral("系统设置");
const QString kTop = QStringLiteral("top");

// Builds one record and derives the check from the module: "cggl" gives Rights, an empty module
// gives None. AdminOnly cannot be produced here and is set afterwards in makeGates().
ModuleGate g(const QString& button, const QString& panel, const QString& caption, const QString& module,
             std::vector<int> positions, const QString& form, bool kept, const QString& refusal,
             Ch chain = Ch::None)
{
    ModuleGate m;
    m.button = button;
    m.panel = panel;
    m.caption = caption;
    m.check = module.isEmpty() ? C::None : C::Rights;
    m.module = module;
    m.positions = std::move(positions);
    m.form = form;
    m.kept = kept;
    m.refusal = refusal;
    m.chain = chain;
    return m;
}

std::vector<ModuleGate> makeGates()
{
    // Names for the bare bool that g() takes, so that a row shows whether its form is kept or
    // freed.
    const bool kept = true;
    const bool freed = false;
    // Two buttons may open the same form: btn_Menu1_Btn1 and btn_Menu1_Btn8 both lead to TF_Cgjh,
    // so a change to the rights of one row has to be repeated in the other. The refusal text is
    // separate from the caption and may differ from it, as 商品管理 is refused with 商品信息管理！. A chain
    // is given only for purchase receipts and sales bills; passGate() does not look at it.
    std::vector<ModuleGate> v = {
        g("btn_Menu1_Btn7", kIn, "采购订单", "cggl", {18, 19, 20}, "TF_Cgd", kept, "采购订单！"),
        g("btn_Menu1_Btn1", kIn, "采购进货", "cggl", {1, 2, 3}, "TF_Cgjh", kept, "采购进货！", Ch::PurchaseReceipt),
        g("btn_Menu1_Btn8", kIn, "采购进货", "cggl", {1, 2, 3}, "TF_Cgjh", kept, "采购进货！", Ch::PurchaseReceipt),
        g("btn_Menu1_Btn2", kIn, "采购退货", "cggl", {4, 5, 6}, "TF_Cgth", kept, "采购退货！"),
        g("btn_Menu1_Btn9", kIn, "采购退货", "cggl", {4, 5, 6}, "TF_Cgth", kept, "采购退货！"),
        g("btn_Menu1_Btn5", kIn, "生产入库", "cggl", {7, 8, 9}, "TF_Scrk", kept, "生产入库！"),
        g("btn_Menu1_Btn4", kIn, "生产退库", "cggl", {10, 11, 12}, "TF_Sctk", kept, "生产退库！"),
        g("btn_Menu1_Btn3", kIn, "入库统计", "cggl", {13}, "TF_Rktj", kept, "入库统计！"),
        g("btn_Menu1_Btn6", kIn, "退货统计", "cggl", {14}, "TF_Rkthtj", kept, "退货统计！"),

        g("btn_Menu2_Btn3", kOut, "销售订单", "xsgl", {18, 19, 20}, "TF_Spdd", kept, "销售订单！"),
        g("btn_Menu2_Btn1", kOut, "商品销售", "xsgl", {1, 2, 3}, "TF_Spxs", kept, "商品销售！", Ch::SalesBill),
        g("btn_Menu2_Btn8", kOut, "商品销售", "xsgl", {1, 2, 3}, "TF_Spxs", kept, "商品销售！", Ch::SalesBill),
        g("btn_Menu2_Btn4", kOut, "销售退货", "xsgl", {4, 5, 6}, "TF_Xsth", kept, "销售退货！"),
        g("btn_Menu2_Btn9", kOut, "销售退货", "xsgl", {4, 5, 6}, "TF_Xsth", kept, "销售退货！"),
        g("btn_Menu2_Btn5", kOut, "部门领用", "xsgl", {7, 8, 9}, "TF_Bmly", kept, "部门领用！"),
        g("btn_Menu2_Btn2", kOut, "部门退回", "xsgl", {10, 11, 12}, "TF_Bmth", kept, "部门退回！"),
        g("btn_Menu2_Btn6", kOut, "出库统计", "xsgl", {13}, "TF_Cktj", kept, "出库统计！"),
        g("btn_Menu2_Btn7", kOut, "退库统计", "xsgl", {14}, "TF_Cktktj", kept, "退库统计！"),

        g("btn_Menu3_Btn1", kStock, "库存调拨", "kcgl", {2, 3, 4}, "TF_Kcdb", kept, "库存调拨！"),
        g("btn_Menu3_Btn4", kStock, "库存盘点", "kcgl", {5, 6, 7}, "TF_Kcpd", kept, "库存盘点！"),
        g("btn_Menu3_Btn3", kStock, "报损报溢", "kcgl", {8, 9, 10}, "TF_Bsby", kept, "报损报溢！"),
        g("btn_Menu3_Btn6", kStock, "库存报警", "kcgl", {11}, "TF_Kcbj", freed, "库存报警查询！"),
        g("btn_Menu3_Btn5", kStock, "串号查询", "kcgl", {14}, "TF_Djcx", kept, "串号查询！"),

        g("btn_Menu4_Btn1", kReports, "进销存明细", "tjgl", {1}, "TF_Qmvmx", kept, "进销存明细！"),
        g("btn_Menu4_Btn2", kReports, "进销存汇总", "tjgl", {2}, "TF_Qmvhz", kept, "进销存汇总！"),
        g("btn_Menu4_Btn4", kReports, "发货对账单", "tjgl", {3}, "TF_Fhdzd", kept, "发货对账单！"),
        g("btn_Menu4_Btn3", kReports, "收货对账单", "tjgl", {4}, "TF_Shdzd", kept, "收货对账单！"),
        g("btn_Menu4_Btn5", kReports, "发货成本", "tjgl", {5}, "TF_Fhcb", kept, "发货成本！"),
        g("btn_Menu4_Btn6", kReports, "销售毛利", "tjgl", {6}, "TF_Xsmltj", kept, "销售毛利！"),
        g("btn_Menu4_Btn7", kReports, "业务员销售", "tjgl", {7}, "TF_Ywyxstj", kept, "业务员销售统计！"),

        g("btn_Menu8_Btn1", kAccounts, "应收登记", "wlzk", {1, 7}, "TF_Yskdj", kept, "应收登记！"),
        g("btn_Menu8_Btn2", kAccounts, "收款登记", "wlzk", {2, 8}, "TF_Ysksk", kept, "收款登记！"),
        g("btn_Menu8_Btn3", kAccounts, "应收帐表", "wlzk", {3}, "TF_Yskgl", kept, "应收帐表！"),
        g("btn_Menu8_Btn4", kAccounts, "应付登记", "wlzk", {4, 9}, "TF_Yfkdj", kept, "应付登记！"),
        g("btn_Menu8_Btn5", kAccounts, "付款登记", "wlzk", {5, 10}, "TF_Yfkfk", kept, "付款登记！"),
        g("btn_Menu8_Btn6", kAccounts, "应付帐表", "wlzk", {6}, "TF_Yfkgl", kept, "应付帐表！"),
        g("btn_Menu8_Btn8", kAccounts, "费用及收入", "wlzk", {12, 14}, "TF_Fyjsr", kept, "费用及收入！"),
        g("btn_Menu8_Btn7", kAccounts, "现金银行", "wlzk", {13, 15}, "TF_Xjyh", kept, "现金银行！"),

        g("btn_Menu6_Btn1", kSystem, "商品管理", "qtcz", {1}, "TF_Spxxgl", kept, "商品信息管理！"),
        g("btn_Menu6_Btn2", kSystem, "供货商设置", "qtcz", {2}, "TF_Ghsgl", kept, "供货商管理！"),
        g("btn_Menu6_Btn3", kSystem, "客户设置", "qtcz", {3}, "TF_Khgl", kept, "客户管理！"),
        g("btn_Menu6_Btn9", kSystem, "员工设置", "qtcz", {4}, "TF_User", freed, "员工管理！"),
        g("btn_Menu6_Btn8", kSystem, "仓库设置", "qtcz", {5}, "TF_Ckgl", freed, "仓库设置！"),
        g("btn_Menu6_Btn6", kSystem, "操作员设置", "qtcz", {6}, "TF_Admin", freed, "操作员设置！"),
        g("btn_Menu6_Btn5", kSystem, "系统参数", "qtcz", {7}, "TF_Xtcs", freed, "系统设置！"),
        g("btn_Menu6_Btn4", kSystem, "部门管理", "qtcz", {8}, "TF_Dept", freed, "部门管理！"),
        g("btn_Menu6_BtnB", kSystem, "备份/恢复", "qtcz", {9}, "TF_Backup", freed, "备份/恢复数据库！"),
        g("btn_Menu6_BtnA", kSystem, "期初建账", "qtcz", {12}, "TF_Qcjz", freed, "期初建账！"),
        g("btn_Menu6_BtnC", kSystem, "帐套管理", "qtcz", {13}, "TF_Ztgl", freed, "帐套管理！"),
        g("btn_Menu6_Btn7", kSystem, "角色管理", "", {}, "TF_Role", freed, ""),
        g("btn_Menu6_BtnD", kSystem, "系统维护", "", {}, "TF_Xtwh", freed, ""),

        g("btn_Bqjl", kTop, "商品管理", "qtcz", {1}, "TF_Spxxgl", kept, "商品信息管理！"),
        g("btn_Wxgl", kTop, "维修管理", "tjgl", {9, 10, 11}, "TF_Wxgl", kept, "维修管理！"),
        g("btn_Qtzj", kTop, "前台装机", "xsgl", {21}, "TF_QtMainForm", kept, "前台装机管理！"),
    };
    // The row of role management has an empty module, so g() left it at None. This pass turns it
    // into AdminOnly. The name compared here must stay equal to the one in the table; if only one
    // of them changes, the check remains None and passGate() admits every operator.
    for (ModuleGate& m : v)
        if (m.button == QLatin1String("btn_Menu6_Btn7"))
            m.check = C::AdminOnly;
    return v;
}

}  // namespace

const std::vector<ModuleGate>& moduleGates()
{
    // Built on the first call and never changed afterwards, so references and pointers to its
    // records stay valid for the rest of the run.
    static const std::vector<ModuleGate> gates = makeGates();
    return gates;
}

// Searches from the front and compares the name exactly, case included. An unknown name gives
// nullptr, which callers must test for. The stock picture's record is not in the table, so its
// name is not found here either.
const ModuleGate* findGate(const QString& button)
{
    for (const ModuleGate& m : moduleGates())
        if (m.button == button)
            return &m;
    return nullptr;
}

const ModuleGate& stockPictureGate()
{
    // Kept apart from the table because it belongs to no single panel; its panel name is left
    // empty. It passes through passGate() like the others, with position 1 of "kcgl".
    static const ModuleGate gate =
        g("img_Menu1_Cangku", QString(), "商品库存", "kcgl", {1}, "TF_Kccx", true, "库存商品变动查询！");
    return gate;
}

void dispMsg(Prompt& prompt, const QString& text)
{
    // With the text 采购订单！ the operator reads 您没有权限进行采购订单！, then an empty line, then 或者没有可用的仓库。 The
    // mark at the end of the first sentence comes from the table, not from here.
    prompt.info(QStringLiteral("您没有权限进行") + text + QStringLiteral("\r\n\r\n") + QStringLiteral("或者没有可用的仓库。"));
}

void dispMsg2(Prompt& prompt)
{
    prompt.info(QStringLiteral("只有系统管理员才能使用此功能！"));
}

bool passGate(Session& session, const ModuleGate& gate, Prompt& prompt)
{
    switch (gate.check) {
    case ModuleGate::Check::None:
        return true;
    case ModuleGate::Check::AdminOnly:
        if (session.isAdminRole())
            return true;
        dispMsg2(prompt);
        return false;
    case ModuleGate::Check::Rights:
        // One granted position is enough. For {1, 2, 3} with only 2 granted, position 1 fails, 2
        // admits the operator and 3 is not asked. A Rights record with no positions would always
        // be refused, since the loop has nothing to ask.
        for (int pos : gate.positions)
            if (hasRight(session, gate.module, pos))
                return true;
        dispMsg(prompt, gate.refusal);
        return false;
    }
    // Reached only when check holds a value outside the enumeration; such a record is refused
    // without a message.
    return false;
}

}  // namespace kav
