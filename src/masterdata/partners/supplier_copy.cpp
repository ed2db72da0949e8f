#include "masterdata/partners/supplier_copy.h"

#include "core/combo_lists.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/partners/partner_kind.h"
#include "masterdata/partners/partner_ledger.h"

namespace kav {

SqlQuery copyableCustomersQuery(Session& session)
{
    SqlQuery q;
    const QString scope = warehouseScope(session, QStringLiteral("ck_sn"), q.params);
    q.sql = scope.isEmpty() ? QStringLiteral("select * from qmv_khxx where kh_forbid=0 order by id")
                            : QStringLiteral("select * from qmv_khxx where %1order by id").arg(scope);
    return q;
}

QString copyCustomerToSupplier(Session& session, Prompt& prompt, qint64 customerId)
{
    Db& db = session.db();
    const Rows kh = db.rows(QStringLiteral("select * from qmv_khxx where id=?"), { customerId });
    if (kh.empty())
        return {};
    auto t = [&](const char* c) { return kh.text(0, QString::fromUtf8(c)); };
    const QString name = t("kh_name");
    if (!db.value(QStringLiteral("select ghs_name from qmv_ghsxx where ghs_name=?"), { name }).isEmpty()) {
        prompt.info(QStringLiteral("供货商已经存在！"));
        return {};
    }
    Transaction tx(db);
    // Not simply one above the largest supplier code: the code of a deleted
    // supplier that was the largest would be given again, and the new
    // supplier would take over the rows that still name it (the invoice
    // register's carry-over of a settled year, a ledger or a document).
    const QString code = newPartnerCode(session, supplierKind());
    db.exec(
        QStringLiteral("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_note,gt_name,"
                       "z_name,ghs_default,ghs_forbid,ghs_lwje,ghs_pl,ck_sn,ck_name) "
                       "values (?,?,?,?,?,?,?,?,?,0,0,0,0,?,?)"),
        { code, name, getJm(name), t("kh_lxr"), t("kh_tele"), t("kh_address"), t("kh_note"), t("kt_name"), t("z_name"),
            t("ck_sn"), t("ck_name") });
    tx.commit();
    return code;
}

} // namespace kav
