#pragma once

// An account set whose goods figures no other number takes, and the four
// operators the rights over figures tell apart: the administrator with every
// right, a role without the right to see costs (显示商品成本价), one without
// the right to see sale prices (显示商品销售价), and a clerk bound to the first
// warehouse. Goods A costs 287.13 and sells at 391.47 (a margin of 104.34) on
// every document; documents carry a line of B as well, so that no document's
// or account's total is one of A's figures.
#include "approval_fixture.h"
#include "figure_texts.h"

#include "app/register_forms.h"
#include "core/system_settings.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/approve_trade.h"

#include <QDate>

#include <ostream>

namespace kavtest {

constexpr double kCost = 287.13;
constexpr double kSale = 391.47;
constexpr double kMargin = kSale - kCost; // 104.34

enum class Who { Admin, NoCost, NoSale, Bound };

inline const char* nameOf(Who w)
{
    switch (w) {
    case Who::Admin:
        return "admin";
    case Who::NoCost:
        return "without the cost right";
    case Who::NoSale:
        return "without the sale right";
    case Who::Bound:
        return "bound to a warehouse";
    }
    return "";
}

inline void PrintTo(Who w, std::ostream* os)
{
    *os << nameOf(w);
}

class FigureRightsFixture : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        kav::registerForms();
        prog.copyShippedTemplates();
        db().exec("update qmv_goods set g_jj=?,g_sj=?,g_sj1=?,g_sj2=?,g_sj3=?,g_sj4=?,g_sj5=?,g_lsj=?,g_cbj=? where "
                  "g_sn='A'",
            { kCost, kSale, kSale, kSale, kSale, kSale, kSale, kSale, kCost });
        db().exec("update qmv_goods set g_jj=12.5,g_sj=20 where g_sn='B'");
        db().exec("update qmv_goods set g_zhxs=1");
        db().exec("update qmv_goods set gc_sn=(select gc_sn from qmv_goodsclass order by id limit 1) "
                  "where gc_sn is null or gc_sn=''");
        const QString all(60, '1');
        QString noCost = all, noSale = all;
        noCost[15] = '0';
        noSale[17] = '0';
        const std::pair<const char*, QString> roles[]
            = { { "200001", noCost }, { "200002", noSale }, { "200003", all } };
        for (const auto& [code, qtcz] : roles)
            insert("qmv_role", { { "r_sn", code }, { "r_name", QStringLiteral("角色") + code }, { "cggl", all },
                                   { "xsgl", all }, { "kcgl", all }, { "wlzk", all }, { "tjgl", all },
                                   { "qtcz", qtcz } });
        prompt.defaultAnswer = kav::Prompt::Answer::No;
    }

    static QString today() { return QDate::currentDate().toString("yyyy-MM-dd") + " 08:00"; }

    // An approved purchase receipt of `qty` of A and 10 of B into `warehouse`.
    void buyA(double qty, const QString& warehouse = W1)
    {
        kav::ScriptedPrompt quiet;
        const QString cj = purchase("CJ", today(), { { "A", kCost, qty }, { "B", 12.5, 10 } }, kCost * qty + 125, "1",
            { { "ck_sn", warehouse } });
        ASSERT_EQ(kav::checkCgjh(s(), quiet, cj), kav::ApproveResult::Posted);
    }

    // A sales bill (or return, "XT") of one A and one B.
    QString sellA(const char* kind = "XS", bool approve = true)
    {
        const QString djh = sale(QString::fromLatin1(kind), today(),
            { { "A", kSale, 1, 1, -1, kCost }, { "B", 20, 1, 1, -1, 12.5 } }, approve ? 411.47 : 0);
        kav::ScriptedPrompt quiet;
        if (approve) {
            EXPECT_EQ(QLatin1String(kind) == QLatin1String("XS") ? kav::checkSpxs(s(), quiet, djh)
                                                                  : kav::checkXsth(s(), quiet, djh),
                kav::ApproveResult::Posted);
        }
        return djh;
    }

    // The operator logged in, and the settings loaded as the login loads
    // them; the clerk is bound to the first warehouse.
    void loginAs(Who w)
    {
        db().exec("update qmv_xtcs set cs_cgyh=?", { w == Who::Bound ? "1" : "0" });
        db().exec("update qmv_ckxx set ck_asn=? where ck_sn=?", { s().login.a_sn + ",", W1 });
        db().exec("update qmv_ckxx set ck_asn='' where ck_sn=?", { W2 });
        s().login.r_sn = w == Who::Admin ? "100001"
            : w == Who::NoCost           ? "200001"
            : w == Who::NoSale           ? "200002"
                                         : "200003";
        kav::loadSystemSettings(s());
        ASSERT_EQ(s().settings.canSeeCbj, w != Who::NoCost);
        ASSERT_EQ(s().settings.canSeeXsj, w != Who::NoSale);
        ASSERT_EQ(s().settings.warehouseBinding() && !s().isAdminRole(), w == Who::Bound);
    }

    // The figures of A the operator may not see.
    static std::vector<double> hiddenOf(Who w)
    {
        switch (w) {
        case Who::Admin:
            return {};
        case Who::NoCost:
            return { kCost, kMargin };
        case Who::NoSale:
            return { kSale, kMargin };
        case Who::Bound:
            return {};
        }
        return {};
    }
};

} // namespace kavtest
