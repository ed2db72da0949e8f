/*
 * Keeps the fixed table of rights and converts between the item keys ticked in the role editor and
 * the flag strings of the role columns. Both directions walk that table, so an item's place in its
 * group is at once the number in its key and the place of its character in the string. Roles::load
 * goes through keysFromRights, Roles::add and Roles::modify through rightsFromKeys.
 */
#include "masterdata/staff/rights_tree.h"

#include "core/rights.h"

#include <QSet>

namespace kav {

// The daily-business column (rcgl) has no group: a role the editor writes
// keeps it empty, so only the administrator role deletes repair orders.
const std::vector<RightsGroup>& rightsTree()
{
    // Stored strings hold places, not item names, so inserting or moving an item would make
    // existing roles grant the wrong rights: 采购订单 is item 18 of its group and reads the 18th
    // character. A new item belongs at the end of its group; a dropped one becomes an empty
    // string, so that those after it keep their places.
    static const std::vector<RightsGroup> tree = {
        { QStringLiteral("入库管理"), RightModule::cggl,
            { QStringLiteral("采购进货"), QStringLiteral("采购进货审核"), QStringLiteral("采购进货取消审核"),
                QStringLiteral("采购退货"), QStringLiteral("采购退货审核"), QStringLiteral("采购退货取消审核"),
                QStringLiteral("生产入库"), QStringLiteral("生产入库审核"), QStringLiteral("生产入库取消审核"),
                QStringLiteral("生产退回"), QStringLiteral("生产退回审核"), QStringLiteral("生产退回取消审核"),
                QStringLiteral("入库统计"), QStringLiteral("退货统计"),
                QStringLiteral("允许在采购进货待审核界面添加商品"), QStringLiteral("允许删除采购进货待审核单据"),
                QStringLiteral("采购进货允许增加新商品"), QStringLiteral("采购订单"), QStringLiteral("采购订单审核"),
                QStringLiteral("采购订单取消审核") } },
        { QStringLiteral("出库管理"), RightModule::xsgl,
            { QStringLiteral("商品销售"), QStringLiteral("商品销售审核"), QStringLiteral("商品销售取消审核"),
                QStringLiteral("销售退货"), QStringLiteral("销售退货审核"), QStringLiteral("销售退货取消审核"),
                QStringLiteral("部门领用"), QStringLiteral("部门领用审核"), QStringLiteral("部门领用取消审核"),
                QStringLiteral("部门退回"), QStringLiteral("部门退回审核"), QStringLiteral("部门退回取消审核"),
                QStringLiteral("出库统计"), QStringLiteral("退库统计"), QStringLiteral("允许修改销售成本价"),
                QStringLiteral("允许在商品销售待审核界面添加商品"), QStringLiteral("允许删除商品销售待审核单据"),
                QStringLiteral("销售订单"), QStringLiteral("销售订单审核"), QStringLiteral("销售订单取消审核"),
                QStringLiteral("前台装机管理") } },
        { QStringLiteral("库存管理"), RightModule::kcgl,
            { QStringLiteral("商品库存"), QStringLiteral("库存调拨"), QStringLiteral("库存调拨审核"),
                QStringLiteral("库存调拨取消审核"), QStringLiteral("库存盘点"), QStringLiteral("库存盘点审核"),
                QStringLiteral("库存盘点取消审核"), QStringLiteral("报损报溢"), QStringLiteral("报损报溢审核"),
                QStringLiteral("报损报溢取消审核"), QStringLiteral("库存报警"), QStringLiteral("库存核对"),
                QStringLiteral("修改商品均价"), QStringLiteral("串号查询") } },
        { QStringLiteral("往来帐款"), RightModule::wlzk,
            { QStringLiteral("应收登记"), QStringLiteral("收款登记"), QStringLiteral("应收帐表"),
                QStringLiteral("应付登记"), QStringLiteral("付款登记"), QStringLiteral("应付帐表"),
                QStringLiteral("应收登记审核"), QStringLiteral("收款登记审核"), QStringLiteral("应付登记审核"),
                QStringLiteral("付款登记审核"), QStringLiteral("修改收付款日期"), QStringLiteral("费用及收入"),
                QStringLiteral("现金银行"), QStringLiteral("费用及收入审核"), QStringLiteral("现金银行审核") } },
        { QStringLiteral("统计报表"), RightModule::tjgl,
            { QStringLiteral("进销存明细"), QStringLiteral("进销存汇总"), QStringLiteral("发货对账单"),
                QStringLiteral("收货对账单"), QStringLiteral("发货成本"), QStringLiteral("销售毛利"),
                QStringLiteral("业务员销售"), QStringLiteral("单据查询"), QStringLiteral("售后维修管理"),
                QStringLiteral("维修单据撤回"), QStringLiteral("维修管理客户取件") } },
        { QStringLiteral("其它操作"), RightModule::qtcz,
            { QStringLiteral("商品管理"), QStringLiteral("供货商设置"), QStringLiteral("客户设置"),
                QStringLiteral("员工设置"), QStringLiteral("仓库设置"), QStringLiteral("操作员设置"),
                QStringLiteral("系统参数"), QStringLiteral("部门管理"), QStringLiteral("备份/恢复数据库"),
                QStringLiteral("查看日志"), QStringLiteral("清除日志"), QStringLiteral("商品期初建账"),
                QStringLiteral("帐套管理"), QStringLiteral("条码打印"), QStringLiteral("允许设置商品提成"),
                QStringLiteral("显示商品成本价"), QStringLiteral("允许更改单据日期"), QStringLiteral("显示商品销售价"),
                QStringLiteral("报表设计") } },
    };
    return tree;
}

QString rightKey(const QString& column, int position)
{
    // The colon keeps item keys apart from group keys: "cggl:3" never equals "cggl".
    return column + QLatin1Char(':') + QString::number(position);
}

RoleRights rightsFromKeys(const QStringList& checkedKeys)
{
    // Each item of the tree is looked up here, so the order of the ticks and duplicate keys make
    // no difference.
    const QSet<QString> ticked(checkedKeys.begin(), checkedKeys.end());
    RoleRights out;
    for (const RightsGroup& g : rightsTree()) {
        QString flags;
        // Positions count from 1, list indexes from 0. An empty item still adds its "0", even if
        // its key is passed in, or the later flags would slide forward. Ticks on 1 and 3 in a
        // group of four would give "1010".
        for (int pos = 1; pos <= g.items.size(); ++pos)
            flags += !g.items.at(pos - 1).isEmpty() && ticked.contains(rightKey(g.column, pos)) ? QLatin1Char('1')
                                                                                                : QLatin1Char('0');
        // Inserted even when nothing is ticked, as all zeros. A column without a group gets no
        // entry, so Roles reads an empty string for it.
        out.insert(g.column, flags);
    }
    return out;
}

QStringList keysFromRights(const RoleRights& rights)
{
    QStringList keys;
    for (const RightsGroup& g : rightsTree()) {
        const QString flags = rights.value(g.column);
        // Bounded by both lengths: at() must not go past the end of a short string, and characters
        // beyond the group name no item. A column missing from the hash gives an empty string and
        // so no keys.
        for (int pos = 1; pos <= g.items.size() && pos <= flags.size(); ++pos)
            if (!g.items.at(pos - 1).isEmpty() && flags.at(pos - 1) == QLatin1Char('1'))
                keys << rightKey(g.column, pos);
    }
    return keys;
}

QStringList allRightKeys()
{
    // Skips empty items as keysFromRights does, so this list comes back unchanged from a pass
    // through rightsFromKeys and keysFromRights.
    QStringList keys;
    for (const RightsGroup& g : rightsTree())
        for (int pos = 1; pos <= g.items.size(); ++pos)
            if (!g.items.at(pos - 1).isEmpty())
                keys << rightKey(g.column, pos);
    return keys;
}

} // namespace kav
