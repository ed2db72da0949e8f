/*
 * Holds the table behind the maintenance panel and decides who may use each entry. An entry's
 * number selects one of two checks: 0 asks for the administrator role, another value for that
 * right in the qtcz module.
 */
#include "masterdata/sets/maintenance_panel.h"

#include "core/rights.h"
#include "core/session.h"
#include "masterdata/sets/data_clearing.h"

namespace kav {

const std::vector<MaintenanceButton>& maintenanceButtons()
{
    static const std::vector<MaintenanceButton> buttons = {
        { QStringLiteral("btn_Menu6_Btn9"), QStringLiteral("报表设计"), QStringLiteral("TF_Bbsj"), 19 },
        { QStringLiteral("btn_Menu6_BtnB"), QStringLiteral("条码打印"), QStringLiteral("TF_Tmdy"), 14 },
        { QStringLiteral("btn_Menu6_BtnG"), QStringLiteral("查看日志"), QStringLiteral("TF_ViewLog"), 10 },
        { QStringLiteral("btn_Menu6_BtnD"), QStringLiteral("数据清理"), QStringLiteral("TF_Sjql"), 0 },
        { QStringLiteral("btn_Menu6_BtnF"), QStringLiteral("数据结算"), QStringLiteral("TF_Nzjs"), 0 },
    };
    return buttons;
}

// The pointer leads into the static table, so it stays valid after the call; null means no such
// button.
const MaintenanceButton* findMaintenanceButton(const QString& button)
{
    for (const MaintenanceButton& b : maintenanceButtons())
        if (b.button == button)
            return &b;
    return nullptr;
}

// An empty result means the operator may go on; otherwise it is the message to show.
QString maintenanceRefusal(Session& session, const MaintenanceButton& b)
{
    if (b.qtczRight == 0)
        return session.isAdminRole() ? QString() : kAdminOnly;
    return hasRight(session, RightModule::qtcz, b.qtczRight)
        ? QString()
        : QStringLiteral("您没有权限进行") + b.caption + QStringLiteral("！");
}

} // namespace kav
