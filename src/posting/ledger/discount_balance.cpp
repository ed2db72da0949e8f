#include "posting/ledger/discount_balance.h"

#include "core/db/db.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/kinds/posting_settings.h"
#include "posting/ledger/ledger_number.h"

#include <cmath>
#include <functional>

namespace kav {

namespace {

const QString kPseudoGoods = QStringLiteral("00000000");

// What differs between a purchase receipt and a sales bill.
struct BalanceKind {
    QString lines, header; // line and header tables
    QString p; // column prefix of the lines ("jh_", "ls_")
    QString dueCol, paidCol; // header amounts
    QString spreadLines; // the lines that take a share
    QString taxPrice; // the tax-inclusive unit price from the line total
    std::function<void(Session&, const QString& djh, double amount)> insertPseudoLine;
};

BalanceKind purchaseKind()
{
    return { QStringLiteral("qmv_jhsp"), QStringLiteral("qmv_jhd"), QStringLiteral("jh_"), QStringLiteral("j_yfje"),
        QStringLiteral("j_sfje"), QStringLiteral("jh_sl>0"), QStringLiteral("jh_zje/jh_sl"),
        [](Session& s, const QString& djh, double t) {
            s.db().exec(
                QStringLiteral("insert into qmv_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_je,jh_tax,jh_taxdj,"
                               "jh_taxje,jh_rksl,jh_zsl,jh_dzl,dw_name,g_sptm,g_tmbz) "
                               "values (?,0,0,?,?,?,?,0,0,0,0,0,1,'','','')"),
                { djh, t, kPseudoGoods, s.login.a_name, t });
        } };
}

BalanceKind salesKind()
{
    // Gifts keep their amounts; the tax-inclusive price is the one before the
    // line discount.
    return { QStringLiteral("qmv_lsxssp"), QStringLiteral("qmv_lsxsd"), QStringLiteral("ls_"),
        QStringLiteral("ls_yfje"), QStringLiteral("ls_sfje"), QStringLiteral("t_zp='' and ls_sl>0"),
        QStringLiteral("ls_zje/(ls_dzl*ls_sl)"), [](Session& s, const QString& djh, double t) {
            s.db().exec(
                QStringLiteral("insert into qmv_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,"
                               "ghs_sn,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_cksl,ls_lsj,ls_cbj,ls_zcb,ls_zsl,g_zhxs,"
                               "dw_name,g_sptm,ls_cbj2,g_tmbz) "
                               "values (?,0,0,?,?,?,1,0,'',?,?,0,0,0,0,0,0,0,0,1,'','',0,'')"),
                { djh, t, kPseudoGoods, s.login.a_name, getDefaultGhsSn(s), t });
        } };
}

class Balancer {
public:
    Balancer(Session& s, const BalanceKind& k, const QString& djh)
        : s_(s)
        , db_(s.db())
        , k_(k)
        , djh_(djh)
        , decimals_(PostingSettings::from(s).amountDecimals)
    { }

    QString col(const char* name) const { return k_.p + QString::fromUtf8(name); }

    void bookOnPseudoLine(double amount)
    {
        const double t = generalNumber(amount);
        const bool exists = !db_.value(QStringLiteral("select g_sn from %1 where g_sn=? and gl_djh=?").arg(k_.lines),
                                    { kPseudoGoods, djh_ })
                                 .isEmpty();
        if (exists)
            db_.exec(QStringLiteral("update %1 set %2=?,%3=? where g_sn=? and gl_djh=?")
                         .arg(k_.lines, col("zje"), col("je")),
                { t, t, kPseudoGoods, djh_ });
        else
            k_.insertPseudoLine(s_, djh_, t);
    }

    int spreadLineCount()
    {
        return db_
            .value(
                QStringLiteral("select count(*) from %1 where %2 and gl_djh=?").arg(k_.lines, k_.spreadLines), { djh_ })
            .toInt();
    }

    // One pass: every line that can absorb the share gives it up, and the
    // prices of the lines follow their totals (also when the share rounded
    // to nothing). False when no line's total changed.
    bool takeShare(double share)
    {
        bool changed = false;
        if (share > 0) {
            db_.exec(QStringLiteral("update %1 set %2=numeric8(%2-(?)) where %2>=? and %3 and gl_djh=?")
                         .arg(k_.lines, col("zje"), k_.spreadLines),
                { share, share, djh_ });
            changed = db_.changes() > 0;
        }
        recomputePrices(
            k_.spreadLines + QStringLiteral(" and gl_djh=?"), col("sl") + QStringLiteral(">0 and gl_djh=?"), { djh_ });
        return changed;
    }

    // A remainder that equal shares could not place goes onto one line: the
    // largest that stays non-negative. False when no line can take it.
    bool placeRemainder(double remainder)
    {
        const Rows r = db_.rows(QStringLiteral("select id from %1 where %2 and gl_djh=? and numeric8(%3-(?))>=0 "
                                               "order by %3 desc,id limit 1")
                                    .arg(k_.lines, k_.spreadLines, col("zje")),
            { djh_, remainder });
        if (r.empty())
            return false;
        const QVariant id = r.raw(0, 0);
        db_.exec(QStringLiteral("update %1 set %2=numeric8(%2-(?)) where id=?").arg(k_.lines, col("zje")),
            { remainder, id });
        recomputePrices(QStringLiteral("id=?"), QStringLiteral("id=?"), { id });
        return true;
    }

    double lineTotal()
    {
        const Rows r = db_.rows(
            QStringLiteral("select numeric8(sum(%1)) as zje from %2 where gl_djh=?").arg(col("zje"), k_.lines),
            { djh_ });
        return r.empty() ? 0.0 : r.number(0, QStringLiteral("zje"));
    }

    void writeHeader(double total)
    {
        db_.exec(QStringLiteral("update %1 set %2=?,%3=? where gl_djh=?").arg(k_.header, k_.dueCol, k_.paidCol),
            { total, total, djh_ });
    }

private:
    // Unit prices and the amounts before tax follow the new line totals.
    void recomputePrices(const QString& priceScope, const QString& amountScope, const Params& scopeParams)
    {
        Params p { decimals_ };
        p.insert(p.end(), scopeParams.begin(), scopeParams.end());
        db_.exec(QStringLiteral("update %1 set %2=roundcomputed(%3,?) where %4")
                     .arg(k_.lines, col("taxdj"), k_.taxPrice, priceScope),
            p);
        db_.exec(QStringLiteral("update %1 set %2=roundcomputed(%3/(1+%4/100),?) where %5")
                     .arg(k_.lines, col("dj"), col("taxdj"), col("tax"), priceScope),
            p);
        db_.exec(QStringLiteral("update %1 set %2=numeric8(%3*%4),%5=numeric8(%6-%3*%4) where %7")
                     .arg(k_.lines, col("je"), col("dj"), col("sl"), col("taxje"), col("zje"), amountScope),
            scopeParams);
    }

    Session& s_;
    Db& db_;
    const BalanceKind& k_;
    QString djh_;
    int decimals_;
};

DiscountBalanceResult balance(Session& session, const BalanceKind& kind, const QString& djh, double paid, double due)
{
    DiscountBalanceResult res;
    res.settledAmount = paid;
    // Both amounts are numeric(28,8) decimals: every comparison below is made
    // on the decimal difference, never on the binary one (1.0 - 0.999 is a
    // little above 0.001 in binary, exactly 0.001 as the amounts stand).
    const double difference = numeric8(due - paid);
    if (std::fabs(difference) < 0.000001)
        return res;
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(session.db());
    Balancer b(session, kind, djh);
    if (ps.discountBalancing == PostingSettings::Balancing::PseudoGoods) {
        b.bookOnPseudoLine(paid - due);
        res.changed = true;
    } else if (ps.discountBalancing == PostingSettings::Balancing::Spread && b.spreadLineCount() > 0) {
        const int n = b.spreadLineCount();
        // S starts as the due; after every pass it is read again from the
        // lines, and what is left to spread is S - P. The lines' total may
        // differ from the due (a pseudo-goods line, a due rounded to the
        // total decimals), so a first pass that changes nothing may still
        // leave a difference that the next pass can spread, or none at all.
        double total = due;
        double h = difference;
        bool stuck = false, overshot = false;
        while (h > 0.001) {
            const bool changed = b.takeShare(roundComputed(h / n, ps.amountDecimals));
            total = b.lineTotal();
            const double left = numeric8(total - paid);
            // Unchanged lines with H already read from them: every further
            // pass would be the same, and the loop would never end.
            if (!changed && sameAmount(left, h)) {
                stuck = true;
                break;
            }
            overshot = changed && left < 0;
            h = left;
        }
        // What such a pass leaves goes onto one line, taken from the lines'
        // total (not the due, which they may not add up to). So does what a
        // last pass took beyond the amount paid (shares rounded up over many
        // lines can take cents more than was left): written as both the due
        // and the paid amount, the lines' total would record a payment other
        // than the one made, in the party's account and the cash journal. A
        // paid amount at or above the due leaves the lines, and both amounts
        // become the due, as the loop never runs.
        bool settled = true;
        if (stuck || (overshot && !sameAmount(total, paid))) {
            settled = b.placeRemainder(numeric8(total - paid));
            if (settled)
                total = b.lineTotal();
        }
        b.writeHeader(total);
        res.changed = true;
        res.settledAmount = total;
        res.settledAsTyped = settled;
    }
    tx.commit();
    return res;
}

} // namespace

DiscountBalanceResult balanceCgjhCe(Session& session, const QString& djh, double paid, double due)
{
    return balance(session, purchaseKind(), djh, paid, due);
}

QString unbalancedText(double paid, double settled)
{
    return QStringLiteral("实付金额：%1，无法分摊到单据的商品上，\r\n\r\n商品金额最多只能调整为：%2，\r\n\r\n"
                          "请修改实付金额或结算方式后再保存！")
        .arg(numberText(paid), numberText(settled));
}

DiscountBalanceResult balanceSpxsCe(Session& session, const QString& djh, double received, double due)
{
    return balance(session, salesKind(), djh, received, due);
}

void addSpxsBalanceLine(Session& session, const QString& djh, double amount)
{
    // The front desk's own balancing line: its columns and values, not those
    // of the sales bill's balancing above. It marks the line as one without
    // serial numbers (g_xlh '', ids '0'); unit, barcode, base quantity and
    // factor are not written.
    const double t = generalNumber(amount);
    session.db().exec(
        QStringLiteral("insert into qmv_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ghs_sn,ls_je,"
                       "ls_tax,ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_cbj,ls_zcb,g_xlh,ls_cbj2,g_tmbz,ids) "
                       "values (?,0,0,?,?,?,1,0,'',?,?,0,0,0,0,0,0,0,'',0,'','0')"),
        { djh, t, kPseudoGoods, session.login.a_name, getDefaultGhsSn(session), t });
}

} // namespace kav
