#include "masterdata/partners/partner_editor.h"

#include "core/lookups.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "masterdata/partners/partner_kind.h"
#include "masterdata/partners/partner_ledger.h"

namespace kav {

namespace {

const QString kAllWarehouses = QStringLiteral("所有仓库");
constexpr int kSupplierNoteLength = 64;

} // namespace

PartnerEditor::PartnerEditor(Session& session, Prompt& prompt, const PartnerKind& kind)
    : session_(session)
    , prompt_(prompt)
    , kind_(kind)
    , today_(QDate::currentDate())
{ }

ComboList PartnerEditor::typeItems() const
{
    if (kind_.isCustomer())
        return setComList(session_, QStringLiteral("qmv_khtype"), QStringLiteral("kt_name"), QStringLiteral("kt_sn"),
            QStringLiteral("id"));
    return setComItems(session_, QStringLiteral("qmv_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"),
        QStringLiteral("1"), {});
}

ComboList PartnerEditor::warehouseItems(int* current) const
{
    if (current)
        *current = 0;
    if (!session_.settings.warehouseBinding() || session_.isAdminRole())
        return setComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), kAllWarehouses);
    return setComListWhereExtraLast(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"),
        QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("where instr(ck_asn,?)>0"), kAllWarehouses,
        { session_.login.a_sn });
}

bool PartnerEditor::warehouseVisible() const
{
    return session_.settings.cs_shtc();
}

std::vector<StaffItem> PartnerEditor::staff() const
{
    const Rows r = session_.db().rows(QStringLiteral("select u_sn,u_name from qmv_user order by id"));
    std::vector<StaffItem> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back({ r.text(i, 0), r.text(i, 1) });
    return out;
}

std::vector<bool> PartnerEditor::tickedSalesmen(const std::vector<StaffItem>& staff, const QString& storedNames)
{
    const QStringList names = storedNames.split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<bool> out(staff.size(), false);
    int next = 0;
    for (size_t i = 0; i < staff.size() && next < names.size(); ++i) {
        if (staff[i].name == names[next]) {
            out[i] = true;
            ++next;
        }
    }
    return out;
}

PartnerEditor::Cleaned PartnerEditor::clean(const PartnerInput& in) const
{
    Cleaned c;
    const QString name = in.name.trimmed();
    c.name = toSafeName(name);
    c.jm = toSafeName(getJm(name));
    c.contact = toSafeName(in.contact);
    c.phone = toSafeName(in.phone);
    c.address = toSafeText(in.address);
    c.note = kind_.isCustomer() ? toSafeName(in.note) : toSafeName(in.note.trimmed().left(kSupplierNoteLength));
    c.zone = toSafeName(in.zone.trimmed());
    if (kind_.isCustomer()) {
        // The salesmen as names and codes, each followed by a comma; a name
        // stands for the first staff row that carries it.
        for (const QString& n : in.salesmen) {
            c.uname += n + QLatin1Char(',');
            c.usn += session_.db().value(
                         QStringLiteral("select u_sn from qmv_user where u_name=? order by id limit 1"), { n })
                + QLatin1Char(',');
        }
    }
    return c;
}

bool PartnerEditor::checkName(const QString& name, qint64 exceptId)
{
    if (name.isEmpty()) {
        prompt_.info(kind_.emptyName);
        return false;
    }
    // Asked for the very name only: a name differing in letter case alone
    // belongs to another party.
    if (holdsExactly(session_.db(), kind_.table, kind_.col("name"), name, QStringLiteral("id<>?"), { exceptId })
        && !prompt_.ask(exceptId ? kind_.duplicateOnModi : kind_.duplicateOnAdd))
        return false;
    return true;
}

PartnerEditor::FieldList PartnerEditor::commonFields(const Cleaned& c, const PartnerInput& in) const
{
    FieldList f;
    f.add(kind_.col("name"), c.name);
    f.add(kind_.col("jm"), c.jm);
    f.add(kind_.col("lxr"), c.contact);
    f.add(kind_.col("tele"), c.phone);
    f.add(kind_.col("address"), c.address);
    f.add(kind_.col("note"), c.note);
    f.add(kind_.col("default"), in.isDefault ? 1 : 0);
    f.add(kind_.col("forbid"), in.forbid ? 1 : 0);
    f.add(QStringLiteral("z_name"), c.zone);
    if (kind_.isCustomer()) {
        f.add(QStringLiteral("kh_uname"), c.uname);
        f.add(QStringLiteral("kh_usn"), c.usn);
    }
    return f;
}

void PartnerEditor::writeTypeAndWarehouse(FieldList& f, const PartnerInput& in, const PartnerRecord* rec) const
{
    if (kind_.isCustomer()) {
        if (!in.typeCode.isEmpty()) {
            // The type-name copy follows the type, so that the list's search
            // by type finds customers made here as well as imported ones.
            f.add(QStringLiteral("kt_sn"), in.typeCode);
            f.add(QStringLiteral("kt_name"),
                session_.db().value(QStringLiteral("select kt_name from qmv_khtype where kt_sn=?"), { in.typeCode }));
        }
    } else {
        f.add(QStringLiteral("gt_name"), in.typeName);
    }
    if (in.warehouseChosen) {
        f.add(QStringLiteral("ck_sn"), in.warehouseCode);
        f.add(QStringLiteral("ck_name"), in.warehouseName);
    } else if (!rec) {
        // A new party with no warehouse item chosen belongs to all warehouses.
        f.add(QStringLiteral("ck_sn"), QStringLiteral("-1"));
        f.add(QStringLiteral("ck_name"), kAllWarehouses);
    }
}

QString PartnerEditor::add(const PartnerInput& in)
{
    const QString name = in.name.trimmed();
    if (!checkName(name, 0))
        return {};
    const Cleaned c = clean(in);
    Db& db = session_.db();
    Transaction tx(db);
    if (in.isDefault)
        db.exec(QStringLiteral("update %1 set %2=0").arg(kind_.table, kind_.col("default")));
    const QString code = newPartnerCode(session_, kind_);
    FieldList f = commonFields(c, in);
    f.add(kind_.col("sn"), code);
    f.add(kind_.col("lwje"), in.amount);
    f.add(kind_.col("pl"), 0);
    writeTypeAndWarehouse(f, in, nullptr);
    QStringList marks;
    for (int i = 0; i < f.cols.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(kind_.table, f.cols.join(','), marks.join(',')),
        f.values);
    checkAddZone(session_, c.zone);
    bookOpeningAmount(session_, kind_, code, in.amount, today_.toString(QStringLiteral("yyyy-MM-dd")));
    tx.commit();
    return code;
}

PartnerRecord PartnerEditor::load(const QString& code) const
{
    PartnerRecord rec;
    const QString typeJoin = kind_.isCustomer()
        ? QStringLiteral("b.kt_name as typename from qmv_khxx a left join qmv_khtype b "
                         "on a.kt_sn=b.kt_sn")
        : QStringLiteral("a.gt_name as typename from qmv_ghsxx a");
    const Rows r = session_.db().rows(
        QStringLiteral("select a.*,%1 where a.%2=? order by a.id limit 1").arg(typeJoin, kind_.col("sn")), { code });
    if (r.empty())
        return rec;
    auto t = [&](const QString& c) { return r.text(0, c); };
    rec.id = r.integer(0, QStringLiteral("id"));
    rec.code = code;
    rec.name = t(kind_.col("name"));
    rec.contact = t(kind_.col("lxr"));
    rec.phone = t(kind_.col("tele"));
    rec.address = t(kind_.col("address"));
    rec.note = t(kind_.col("note"));
    rec.zone = t(QStringLiteral("z_name"));
    rec.balance = r.number(0, kind_.col("lwje"));
    rec.isDefault = isTrueValue(t(kind_.col("default")));
    rec.forbid = isTrueValue(t(kind_.col("forbid")));
    rec.typeName = t(QStringLiteral("typename"));
    if (kind_.isCustomer()) {
        rec.typeCode = t(QStringLiteral("kt_sn"));
        rec.salesmanNames = t(QStringLiteral("kh_uname"));
    }
    rec.warehouseCode = t(QStringLiteral("ck_sn"));
    rec.warehouseName = t(QStringLiteral("ck_name"));
    // The columns the dialog shows and writes back; the short code and the
    // customer's type-name copy follow the name and the type at every save.
    QStringList cols;
    for (const char* c : { "name", "lxr", "tele", "address", "note", "default", "forbid", "lwje" })
        cols << kind_.col(c);
    cols << QStringLiteral("z_name") << QStringLiteral("ck_sn") << QStringLiteral("ck_name");
    if (kind_.isCustomer())
        cols << QStringLiteral("kh_uname") << QStringLiteral("kh_usn") << QStringLiteral("kt_sn");
    else
        cols << QStringLiteral("gt_name");
    rec.shown = shownOf(r, 0, kind_.table, cols);
    return rec;
}

bool PartnerEditor::amountEditable(const QString& code) const
{
    return isOpeningAmountEditable(session_, kind_, code);
}

bool PartnerEditor::refuseStale(const QString& text)
{
    prompt_.info(text);
    reread_ = true;
    return false;
}

bool PartnerEditor::modify(const PartnerRecord& rec, const PartnerInput& in, bool amountEnabled)
{
    reread_ = false;
    const QString name = in.name.trimmed();
    if (!checkName(name, rec.id))
        return false;
    const Cleaned c = clean(in);
    FieldList f = commonFields(c, in);
    writeTypeAndWarehouse(f, in, &rec);
    if (amountEnabled)
        f.add(kind_.col("lwje"), in.amount);
    ColumnValues values;
    QVariant typeNameCopy;
    for (int i = 0; i < f.cols.size(); ++i) {
        // The type-name copy is the type's: it follows the type, not the
        // dialog's reading.
        if (kind_.isCustomer() && f.cols.at(i) == QLatin1String("kt_name"))
            typeNameCopy = f.values.at(size_t(i));
        else
            values.push_back({ f.cols.at(i), f.values.at(size_t(i)) });
    }
    const QStringList mine = columnsChangedBy(rec.shown, values);
    Db& db = session_.db();
    Transaction tx(db);
    if (rowState(db, rec.shown) == RowState::Gone)
        return refuseStale(kRowGone);
    // The opening amount may change only while the opening row is the
    // party's newest ledger row: a sale, receipt or registration another PC
    // posted since the dialog opened has made it history.
    const bool amountChanged = mine.contains(kind_.col("lwje"));
    if (amountChanged && !isOpeningAmountEditable(session_, kind_, rec.code))
        return refuseStale(kind_.openingLocked);
    if (!mayWrite(db, rec.shown, values, nullptr))
        return refuseStale(kRowChanged);
    // The default flag ticked here takes it from the others; left as shown,
    // it does not take back what another PC gave another party meanwhile.
    if (in.isDefault && mine.contains(kind_.col("default")))
        db.exec(
            QStringLiteral("update %1 set %2=0 where id<>?").arg(kind_.table, kind_.col("default")), { rec.shown.key });
    // The short code (among the common fields) follows the name at every
    // save, as does the type-name copy the type.
    if (typeNameCopy.isValid())
        values.push_back({ QStringLiteral("kt_name"), typeNameCopy });
    updateChanged(db, rec.shown, values);
    checkAddZone(session_, c.zone);
    const QString oldName = rec.shown.value(kind_.col("name"));
    if (mine.contains(kind_.col("name")) && oldName != c.name) {
        // The stock ledger and the cash journal carry the party's name beside
        // its code; documents and the party ledger hold the code only.
        for (const char* t : { "qmv_goodslist", "qmv_xjyh" })
            db.exec(QStringLiteral("update %1 set ghs_name=? where ghs_name=? and ghs_sn=?").arg(QString::fromUtf8(t)),
                { c.name, oldName, rec.code });
    }
    if (amountChanged)
        changeOpeningAmount(session_, kind_, rec.code, in.amount);
    tx.commit();
    return true;
}

} // namespace kav
