// Generated payments and collections of one approved document (单据付款 /
// 单据收款), opened from the query windows: random due, paid at entry,
// discount and earlier later payments, random typed amounts (the proposal,
// nothing, less than a last place, beyond what is open, a refund, many
// decimals, halves), every setting that changes the outcome (amount
// decimals, approval on saving, the payment date, the account), and another
// PC's payment between the dialog's opening and its saving (none, part of
// what is open, all of it). Whatever happens, the document's later-paid
// total, its remark, the registration, the party's balance and the cash
// journal hold the figures worked out here, apart from the program, on whole
// units of 1e-8, or the payment is refused with its message and nothing is
// written.
#include "amount_units.h"
#include "approval_fixture.h"
#include "test_data.h"
#include "interrupting_prompt.h"

#include "core/rounding.h"
#include "posting/kinds/doc_state.h"
#include "posting/kinds/party_accounts.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/trade_doc_query.h"
#include "posting/kinds/trade_kinds.h"
#include "purchase/jthcx.h"
#include "sales/xsdjcx.h"

#include <QDate>

#include <cstdint>
#include <map>
#include <random>

using namespace kav;

namespace kavtest {
namespace {

const QString kDay = QStringLiteral("2025-03-10");

Units sgn(Units u)
{
    return u < 0 ? -1 : 1;
}

class PaymentInvariantTest : public ApprovalTest {
protected:
    std::uint64_t next(std::uint64_t n) { return rng() % n; }
    // A random amount of `decimals` places above 0 and at most `most`.
    Units some(int decimals, long long most)
    {
        const Units step = stepOf(decimals);
        return Units(1 + next(std::uint64_t(most * (100000000 / step)))) * step;
    }
    Units lastBalance(const QString& type)
    {
        return units(num("select k_ljje from qmv_ysyfk where k_type=? and k_ghskh='100001' order by k_rq desc,id desc "
                         "limit 1",
            { type }));
    }
    Units lastCash(const QString& account)
    {
        return units(num("select xj_ljje from qmv_xjyh where xj_chk='1' and xj_kmmc=? order by xj_rq desc,id desc "
                         "limit 1",
            { account }));
    }
    QString counts()
    {
        return text("select (select count(*) from qmv_ysyfk_dj)||'|'||(select count(*) from qmv_ysyfk)||'|'||"
                    "(select count(*) from qmv_xjyh)||'|'||(select count(*) from qmv_goodslist)");
    }

    std::mt19937_64 rng { 20251218 };
};

TEST_F(PaymentInvariantTest, APaymentStoresTheFiguresOfItsStepsOrIsRefused)
{
    const TradeDocQuery purchases(s(), purchaseQueryKind()), salesQuery(s(), salesQueryKind());
    auto other = otherCopy(prog.dir(), s());
    db().exec("insert into qmv_yhzh (yh_sn,yh_type,yh_name,yh_zje) values ('100009','银行','工行户',0)");
    const QString accounts[] = { QStringLiteral("现金"), QStringLiteral("工行户"), QString() };
    // What the party's account and the cash journal hold, as worked out here.
    std::map<QString, Units> party { { kSupplierAccount, lastBalance(kSupplierAccount) },
        { kCustomerAccount, lastBalance(kCustomerAccount) } };
    std::map<QString, Units> cash;
    for (const QString& a : accounts)
        cash[a] = lastCash(a);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const char* kinds[] = { "CJ", "CT", "XS", "XT" };
    std::map<QString, int> outcomes;

    const int documents = 3000;
    for (int i = 0; i < documents; ++i) {
        const QString kind = kinds[i % 4];
        const trade::TradeKind& k = trade::tradeKind(kind);
        const bool sales = k.sales, ret = k.ret;
        const QString word = sales ? "收款" : "付款";
        const QString type = sales ? kCustomerAccount : kSupplierAccount;
        const int decimals = int(next(5));
        const bool approveOnSave = next(2) == 0;
        for (Session* on : { &s(), other.get() }) {
            on->settings.amountDecimals = decimals;
            on->settings.values.insert("cs_xsws", QString::number(decimals));
            on->settings.values.insert("cs_shdj", approveOnSave ? "True" : "False");
        }

        // The document: amounts of returns negative, one in twenty the other way.
        const Units sign = (ret ? -1 : 1) * (next(20) == 0 ? -1 : 1);
        const int docDecimals = 2 + int(next(3));
        const Units due = sign * some(docDecimals, next(4) == 0 ? 5 : 3000);
        const int paidChoice = int(next(6));
        const Units paid = paidChoice == 0 ? 0
            : paidChoice == 1             ? due
            : paidChoice == 2             ? due + sign * some(2, 50)
                                          : rounded(due * Units(next(100)) / 100, 2);
        const Units discount = !ret && next(4) == 0 ? some(2, 20) : 0;
        const Units laterBefore = next(3) == 0 ? rounded((due - paid) * Units(next(100)) / 100, 2) : 0;
        const QString note = QString(int(next(4)) == 0 ? 190 + int(next(11)) : int(next(40)), QChar(u'备'));
        Fields head { { k.h + "status", 1 }, { k.h + "yfje", amount(due) }, { k.h + "sfje", amount(paid) },
            { k.h + "hkje", amount(laterBefore) }, { k.h + "note", note } };
        if (!ret)
            head.push_back({ k.h + "yhje", amount(discount) });
        QString n;
        {
            Transaction tx(db());
            n = tradeDoc(kind, kDay + " 09:00", { { "A", amount(due < 0 ? -due : due), 1 } }, 0, "1", head);
            tx.commit();
        }
        const qint64 id = DocumentService::idOf(s(), n);
        SCOPED_TRACE(QStringLiteral("case %1 %2: due %3 paid %4 discount %5 later %6 decimals %7 shdj %8")
                         .arg(i)
                         .arg(n, unitsText(due), unitsText(paid), unitsText(discount), unitsText(laterBefore))
                         .arg(decimals)
                         .arg(int(approveOnSave))
                         .toStdString());

        // The query window's test before it opens the dialog.
        // Settled counts the discount (not kept by returns).
        const auto owesAfter = [&](Units later) {
            const Units settled = paid + discount + later;
            return ret ? paid + later > due : sales ? std::llabs(due) > std::llabs(settled) : settled < due;
        };
        const bool owes = owesAfter(laterBefore);
        const QString refusal = (sales ? salesQuery : purchases)
                                    .paymentRefusal(n, amount(due), amount(paid), amount(discount),
                                        amount(laterBefore));
        if (!owes) {
            EXPECT_EQ(refusal, "该单据不需要" + word + "！");
            ++outcomes["not owed"];
            continue;
        }
        ASSERT_EQ(refusal, "");

        DocPayment pay(s(), prompt, n, id);
        ASSERT_TRUE(pay.found());
        const Units open = due - paid - laterBefore;
        ASSERT_EQ(units(pay.document().open()), open);
        const Units step = stepOf(decimals);
        const Units openSign = open == 0 ? sign : sgn(open);

        // The amount typed.
        Units typed = 0;
        switch (next(10)) {
        case 0:
        case 1:
            typed = open;
            break;
        case 2:
            typed = 0;
            break;
        case 3: // less than half a last place, either way
            typed = (next(2) == 0 ? 1 : -1) * Units(next(std::uint64_t(step / 2)));
            break;
        case 4: // beyond what is open
            typed = open + openSign * some(2, 500);
            break;
        case 5: // money the other way
            typed = -openSign * some(2, 500);
            break;
        case 6: // many decimals
            typed = (next(4) == 0 ? -1 : 1) * openSign * some(6 + int(next(3)), 3000);
            break;
        case 7: // a hair from the proposal
            typed = open + (next(2) == 0 ? 1 : -1) * Units(1 + next(999));
            break;
        case 8: // on a half of the last place
            typed = (next(3) == 0 ? -1 : 1) * (Units(next(100000)) * step + step / 2);
            break;
        default: // part of what is open, at 2 decimals
            typed = rounded(open * Units(1 + next(9)) / 10, 2);
            break;
        }
        const bool proposal = typed == open;
        const Units figure = proposal ? open : rounded(typed, decimals);

        DocPayment::Input in;
        in.amount = amount(typed);
        in.handler = next(25) == 0 ? QString() : QStringLiteral("100001");
        in.account = accounts[next(3)];
        in.day = next(8) == 0 ? QStringLiteral("2025-0%1-15").arg(1 + next(9)) : QString();
        const int remarkLength = next(3) == 0 ? 50 + int(next(150)) : int(next(10));
        in.remark = QStringLiteral(" ") + QString(remarkLength, QChar(u'注')) + QStringLiteral(" ");
        const QString remark = QString(remarkLength, QChar(u'注')).left(sales ? 100000 : 64);

        // Another PC pays meanwhile: nothing, part of what is open or all of it.
        Units others = 0;
        const int act = int(next(3));
        if (act > 0 && open != 0) {
            const Units want = act == 2 ? open : rounded(open * Units(1 + next(9)) / 10, 2);
            if (want == open || rounded(want, decimals) != 0) {
                ScriptedPrompt quiet;
                DocPayment first(*other, quiet, n, id);
                DocPayment::Input all;
                all.amount = amount(want);
                all.handler = "100001";
                all.account = "现金";
                ASSERT_TRUE(first.save(all).saved) << quiet.texts().join('|').toStdString();
                others = want == open ? open : rounded(want, decimals);
                if (approveOnSave) {
                    party[type] -= others;
                    cash["现金"] += sales ? others : -others;
                }
            }
        }
        SCOPED_TRACE(QStringLiteral("typed %1 (stored %2), another PC paid %3, handler '%4', account '%5', day '%6'")
                         .arg(unitsText(typed), unitsText(figure), unitsText(others), in.handler, in.account, in.day)
                         .toStdString());

        // What the steps give: the refusals in their order, else the payment.
        QString told;
        if (figure == 0)
            told = "收款不能为0！";
        else if (in.handler.isEmpty())
            told = "经办人不能为空！";
        else if (others != 0 && proposal)
            told = kDocChanged;
        else if (!owesAfter(laterBefore + others)) // the opener's test made again
            told = DocPayment::kSettledMeanwhile.arg(n, word);

        const QString before = counts();
        const Rows was = db().rows(
            QStringLiteral("select %1hkje as hkje,%1note as note from %2 where id=?").arg(k.h, k.header), { id });
        prompt.clear();
        const DocPayment::Result r = pay.save(in);
        const Rows now = db().rows(
            QStringLiteral("select %1hkje as hkje,%1note as note from %2 where id=?").arg(k.h, k.header), { id });
        ASSERT_EQ(now.size(), 1);
        if (!told.isEmpty()) {
            ++outcomes[told.contains("已被其他操作员结清") ? QStringLiteral("settled meanwhile") : told];
            EXPECT_FALSE(r.saved);
            EXPECT_EQ(prompt.last(), told);
            EXPECT_EQ(counts(), before);
            EXPECT_EQ(now.text(0, "hkje"), was.text(0, "hkje"));
            EXPECT_EQ(now.text(0, "note"), was.text(0, "note"));
        } else {
            ++outcomes[others != 0 ? "paid after another PC" : "paid"];
            ASSERT_TRUE(r.saved) << prompt.last().toStdString();
            EXPECT_EQ(r.amountText, unitsText(figure));
            const Rows reg = db().rows("select k_sfje,k_check,gl_djh2,k_ghskh,u_sn,k_fkfs,k_note,k_type,k_djlx,k_rq "
                                       "from qmv_ysyfk_dj where gl_djh=?",
                { r.number });
            ASSERT_EQ(reg.size(), 1);
            EXPECT_EQ(units(reg.number(0, "k_sfje")), figure);
            EXPECT_EQ(reg.text(0, "k_check"), approveOnSave ? "True" : "False");
            EXPECT_EQ(reg.text(0, "gl_djh2"), n);
            EXPECT_EQ(reg.text(0, "k_ghskh"), "100001");
            EXPECT_EQ(reg.text(0, "k_fkfs"), in.account);
            EXPECT_EQ(reg.text(0, "k_type"), type);
            EXPECT_EQ(reg.text(0, "k_djlx"), sales ? "SK" : "FK");
            EXPECT_EQ(reg.text(0, "k_note"), ("单据【" + n + "】" + word + " " + remark).left(200));
            const QString time = reg.text(0, "k_rq");
            EXPECT_EQ(time.left(10), in.day.isEmpty() ? today : in.day);
            EXPECT_EQ(units(now.number(0, "hkje")), laterBefore + others + figure);
            EXPECT_EQ(now.text(0, "note"),
                (was.text(0, "note") + "  " + word + ":" + r.number + "金额:" + unitsText(figure) + "，" + word
                    + "日期：" + time + " " + remark)
                    .left(200));
            const Rows cashRows = db().rows("select xj_je,xj_kmmc from qmv_xjyh where gl_djh=?", { r.number });
            ASSERT_EQ(cashRows.size(), approveOnSave ? 1 : 0);
            if (approveOnSave) {
                EXPECT_EQ(units(cashRows.number(0, "xj_je")), sales ? figure : -figure);
                party[type] -= figure;
                cash[in.account] += sales ? figure : -figure;
            }
        }
        // The party's account and every cash account as worked out.
        EXPECT_EQ(lastBalance(type), party[type]);
        EXPECT_EQ(units(num(sales ? "select kh_lwje from qmv_khxx where kh_sn='100001'"
                                  : "select ghs_lwje from qmv_ghsxx where ghs_sn='100001'")),
            party[type]);
        for (const QString& a : accounts)
            EXPECT_EQ(lastCash(a), cash[a]) << a.toStdString();
        if (HasFailure())
            break; // the first case that fails, not a cascade
    }
    if (HasFailure())
        return;
    outcomesText(outcomes);
    // The generator reaches every outcome.
    for (const QString& what : { QStringLiteral("not owed"), QStringLiteral("paid"),
             QStringLiteral("paid after another PC"), QStringLiteral("收款不能为0！"), QStringLiteral("经办人不能为空！"),
             kDocChanged, QStringLiteral("settled meanwhile") })
        EXPECT_GT(outcomes[what], 10) << what.toStdString();
}

} // namespace
} // namespace kavtest
