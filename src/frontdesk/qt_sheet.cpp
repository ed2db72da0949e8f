#include "frontdesk/qt_sheet.h"

#include "core/codes.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "frontdesk/mbgl.h"
#include "frontdesk/qt_sale.h"
#include "posting/documents/lines_gone.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/ledger_number.h"

#include <QDate>

namespace kav {

namespace {

const QString kBuiltInTemplate = QStringLiteral("xt0001");
const QString kCustomerGone = QStringLiteral("该客户已被其他操作员删除，请重新选择客户！");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

QtSheet::QtSheet(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
    , db_(session.db())
    , buffer_(session, &prompt)
{ }

QString QtSheet::defaultTemplate()
{
    const QString own
        = db_.value(QStringLiteral("select gl_djh from qmv_pzmb where mb_mr<>0 and gl_djh<>? and a_name=? "
                                   "order by id limit 1"),
            { kBuiltInTemplate, s_.login.a_name });
    return own.isEmpty() ? kBuiltInTemplate : own;
}

QString QtSheet::start(bool activation)
{
    if (activation)
        lastDjDate_.clear();
    slotView_ = false;
    // One transaction, which holds the set's write lock: the number is taken
    // and held by a row of the buffer in one step, so that a front desk
    // started at the same moment on another PC takes the next one. (Taken
    // before and held only by the template's lines, two front desks started
    // from an empty template shared one number.)
    Transaction tx(db_);
    // Only this window's sheet goes. An activation used to drop every row
    // of the operator: the same operator's front desk open on another PC
    // lost the sheet being assembled there. A sheet a front desk left
    // behind when its program ended without closing it keeps its number,
    // which no other sheet takes.
    if (!djh_.isEmpty())
        deletePzzcTmp(s_, djh_);
    const QString djh = getNewDjh(s_, QStringLiteral("qmv_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    deletePzzcTmp(s_, djh);
    buffer_.reserve(djh);
    buffer_.loadTemplate(djh, defaultTemplate(), activation);
    tx.commit();
    djh_ = djh;
    return djh_;
}

SqlQuery QtSheet::gridQuery() const
{
    if (slotView_) {
        // After a template import: every slot of the number, those still
        // without a part too, under the slot's own category.
        return { QStringLiteral("select a.*,b.gc_name from qmv_pzzctmp a,qmv_goodsclass b where a.gc_sn=b.gc_sn "
                                "and a.gl_djh=? and a.a_name=? order by a.pz_order,a.id"),
            { djh_, s_.login.a_name } };
    }
    return sheetQuery(djh_);
}

SqlQuery QtSheet::sheetQuery(const QString& djh) const
{
    // The operator's lines that hold a goods item, each with the category of
    // that goods item and its costs.
    return { QStringLiteral("select a.*,b.gc_name,c.g_pjjj,c.g_jj from qmv_pzzctmp a,qmv_goodsclass b,qmv_goods c "
                            "where c.gc_sn=b.gc_sn and a.g_sn=c.g_sn and a.gl_djh=? and a.a_name=? "
                            "order by a.pz_order,a.id"),
        { djh, s_.login.a_name } };
}

int QtSheet::lineCount()
{
    const SqlQuery q = gridQuery();
    return db_.value(QStringLiteral("select count(*) from (%1)").arg(q.sql), q.params).toInt();
}

int QtSheet::partCount()
{
    return partCountOf(djh_);
}

int QtSheet::partCountOf(const QString& djh)
{
    const SqlQuery q = sheetQuery(djh);
    return db_.value(QStringLiteral("select count(*) from (%1)").arg(q.sql), q.params).toInt();
}

ComboList QtSheet::advisers(const QString& khSn)
{
    if (s_.settings.cs_xsyh() == 1) {
        // Advisers bound to customers: the customer's own come first.
        return setKhYwyList(s_, khSn);
    }
    return setComListWhere(s_, QStringLiteral("qmv_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
        QStringLiteral("id"), QStringLiteral("where u_xs<>0 and u_name<>'' and u_name is not null"));
}

ComboList QtSheet::warehouses()
{
    if (!s_.settings.warehouseBinding() || s_.isAdminRole())
        return setComList(
            s_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    return setComListWhere(s_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
        QStringLiteral("id"), QStringLiteral("where instr(ck_asn,?)>0"), {}, { s_.login.a_sn });
}

ComboList QtSheet::accounts()
{
    return setComList(
        s_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

QString QtSheet::customerListSql()
{
    return QStringLiteral("select a.*,b.kt_name as ktname from qmv_khxx a,qmv_khtype b where a.kt_sn=b.kt_sn "
                          "and a.kh_forbid=0 order by a.id");
}

namespace {

// Does a row stop the front desk from deleting the customer? The sales bills
// and the point-of-sale bills; saved sheets, repair orders and sales orders
// do not. Sales returns, exchanges, stock-out documents and account rows
// other than the opening one also stop it: they are posted data, and without
// the customer they would drop out of every list and statement that joins
// the customer while their stock, cash and receivable stayed booked, with no
// party left to settle or reverse them.
bool customerHasPostings(Db& db, const QString& code)
{
    for (const char* t : { "qmv_lsxsd", "qmv_posxsd", "qmv_xsthd", "qmv_xshhd", "qmv_ckd" })
        if (!db.value(QStringLiteral("select 1 from %1 where kh_sn=? limit 1").arg(QString::fromUtf8(t)), { code })
                 .isEmpty())
            return true;
    for (const char* t : { "qmv_ysyfk", "qmv_ysyfk_dj" })
        if (!db.value(QStringLiteral("select 1 from %1 where k_type='kh' and k_ghskh=? "
                                     "and coalesce(k_djtxt,'')<>'期初应收款' limit 1")
                          .arg(QString::fromUtf8(t)),
                   { code })
                 .isEmpty())
            return true;
    return false;
}

} // namespace

const QStringList QtSheet::kCustomerColumns = { QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
    QStringLiteral("kh_lxr"), QStringLiteral("kh_tele"), QStringLiteral("kh_address") };

ShownRow QtSheet::customerRow(const QString& code)
{
    return readShownWhere(db_, QStringLiteral("qmv_khxx"), QStringLiteral("kh_sn"), code, kCustomerColumns);
}

bool QtSheet::deleteCustomer(const ShownRow& customer)
{
    const QString code = customer.value(QStringLiteral("kh_sn"));
    const QString hasBusiness = QStringLiteral("该客户已发生过业务，不能删除！");
    if (customerHasPostings(db_, code)) {
        p_.info(hasBusiness);
        return false;
    }
    if (code == QLatin1String("100001")) {
        p_.info(QStringLiteral("该客户为系统内置客户，不能删除！"));
        return false;
    }
    if (!p_.ask(QStringLiteral("您确定要删除当前客户吗！")))
        return false;
    Transaction tx(db_);
    // The customer as the panel showed it: changed or deleted on another PC
    // meanwhile (or deleted and added again under its code), it is told and
    // stays.
    if (!rowStillShown(db_, customer, &p_))
        return false;
    // Looked at again inside the transaction: another copy of the program
    // may have posted for the customer while the question was open.
    if (customerHasPostings(db_, code)) {
        p_.info(hasBusiness);
        return false;
    }
    db_.exec(QStringLiteral("delete from qmv_khxx where id=?"), { customer.key });
    tx.commit();
    return true;
}

bool QtSheet::enterPrice(qint64 line, const QString& warehouse, double price)
{
    const QString goods = db_.value(QStringLiteral("select g_sn from qmv_pzzctmp where id=?"), { line });
    if (price < getCbj(s_, goods, warehouse) && !p_.ask(QStringLiteral("当前商品的销售价低于成本价，继续销售吗？")))
        return false;
    return buffer_.setPrice(line, price);
}

bool QtSheet::enterQuantity(qint64 line, double quantity)
{
    return buffer_.setQuantity(line, quantity);
}

bool QtSheet::chooseNote(qint64 line, const QString& note)
{
    if (note == ConfigBuffer::kAddNoteItem)
        return false;
    buffer_.setNote(line, note);
    return true;
}

void QtSheet::noteListLeft(qint64 line)
{
    buffer_.setNote(line, ConfigBuffer::kAddNoteItem);
}

bool QtSheet::clearAll()
{
    if (lineCount() == 0 || !p_.ask(QStringLiteral("您确定要清除整个单据吗！")))
        return false;
    // The lines the grid shows, as each would be cleared by hand: a slot the
    // grid does not show keeps its warranty note, and after a template
    // import every slot shown is cleared, whoever's row it is.
    buffer_.clearLines(gridQuery());
    return true;
}

QString QtSheet::dateChanged(const QDate& date)
{
    const QString d = date.toString(kDateFormat);
    if (d == lastDjDate_)
        return djh_;
    lastDjDate_ = d;
    try {
        Transaction tx(db_);
        QString next
            = getNewDjhByDate(s_, QStringLiteral("qmv_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"), d);
        if (isDjhUsedByOther(s_, QStringLiteral("qmv_pzzctmp"), QStringLiteral("gl_djh"), next))
            next
                = getNewDjhByDate(s_, QStringLiteral("qmv_pzzctmp"), QStringLiteral("gl_djh"), QStringLiteral("XS"), d);
        db_.exec(QStringLiteral("update qmv_pzzctmp set gl_djh=? where gl_djh=? and a_name=?"),
            { next, djh_, s_.login.a_name });
        tx.commit();
        djh_ = next;
        slotView_ = false;
    } catch (const std::exception&) {
        // The sheet keeps its number; the next submission checks it again.
    }
    return djh_;
}

void QtSheet::adopt(const QString& djh)
{
    djh_ = djh;
    slotView_ = false;
}

bool QtSheet::importTemplate(const QString& tmpl)
{
    return importTemplate(TemplateManager::headerRow(s_, tmpl));
}

bool QtSheet::importTemplate(const ShownRow& tmpl)
{
    Transaction tx(db_);
    // The template as the manager showed it: deleted, or changed by an
    // editor's save, on another PC meanwhile, it is told and the sheet stays.
    if (!rowStillShown(db_, tmpl, &p_))
        return false;
    deletePzzcTmp(s_, djh_);
    buffer_.reserve(djh_);
    buffer_.loadTemplate(djh_, tmpl.value(QStringLiteral("gl_djh")), true);
    tx.commit();
    slotView_ = true;
    return true;
}

bool QtSheet::saveAsTemplate(const QString& tmpl)
{
    buffer_.copyToTemplate(djh_, tmpl);
    return true;
}

bool QtSheet::checkSubmit(const QtSheetHeader& h)
{
    QString refusal;
    // Counted on the lines that hold a part, not on the rows the grid shows:
    // after a template import the grid lists empty slots too, and a sheet of
    // nothing but empty slots would pass and be posted as an approved sales
    // bill without a single line.
    if (partCount() == 0)
        refusal = QStringLiteral("单据中没有配件信息，不能保存！");
    else if (h.khText.trimmed().isEmpty())
        refusal = QStringLiteral("请选择客户！");
    else if (h.uSn.isEmpty())
        refusal = QStringLiteral("请选择装机顾问！");
    else if (h.ckSn.isEmpty())
        refusal = QStringLiteral("请选择仓库！");
    if (refusal.isEmpty())
        return true;
    p_.info(refusal);
    return false;
}

double QtSheet::total()
{
    return buffer_.total(djh_, s_.login.a_name);
}

QtSheet::Result QtSheet::submit(const QtSheetHeader& h, const QtSettlement& settlement, bool saveOnly)
{
    Result res;
    const QString op = s_.login.a_name;
    // One transaction: submitted step by step, a failure part way would leave
    // a sheet saved without its lines or a sale posted without its sheet.
    Transaction tx(db_);
    // The number was taken when the sheet started: another sheet or bill may
    // have been stored under it since.
    QString djh = h.djh;
    if (sheet_sale::isNumberTaken(s_, djh)) {
        djh = getNewDjhByDate(s_, QStringLiteral("qmv_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"),
            h.date.toString(kDateFormat));
        db_.exec(QStringLiteral("update qmv_pzzctmp set gl_djh=? where gl_djh=? and a_name=?"), { djh, h.djh, op });
    }
    // The customer the sheet was made for: deleted on another PC meanwhile
    // (or deleted and added again under its code), the sale would go to a
    // customer no list shows.
    const ShownRow customer = h.customer.table.isEmpty() ? customerRow(h.khSn) : h.customer;
    const ShownRow customerNow
        = readShown(db_, customer.table, customer.key, { QStringLiteral("kh_sn") }, customer.keyCol);
    if (customerNow.isNull() || customerNow.value(QStringLiteral("kh_sn")) != h.khSn) {
        p_.info(kCustomerGone);
        return res;
    }
    // The parts are counted again now that the write lock is held: a restore
    // (or the operator's sheet closed on another PC) may have taken them while
    // the submit waited, and a sheet without parts would be stored as sold.
    if (partCountOf(djh) == 0) {
        p_.info(kLinesGone);
        return res;
    }
    const double total = buffer_.total(djh, op);
    db_.exec(QStringLiteral("insert into qmv_pzzcnr (gl_djh,gc_sn,g_sn,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name) "
                            "select gl_djh,gc_sn,g_sn,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name "
                            "from qmv_pzzctmp where gl_djh=? and a_name=? and %1 order by pz_order,id")
                 .arg(ConfigBuffer::kSlotRows),
        { djh, op });
    const QString refusal = sheet_sale::stockRefusal(s_, djh, h.ckSn);
    if (!refusal.isEmpty()) {
        p_.info(refusal);
        return res;
    }
    db_.exec(QStringLiteral("insert into qmv_pzzc (gl_djh,kh_sn,ck_sn,u_sn,a_name,pz_xsrq,pz_yfje,pz_sfje,pz_yhje,"
                            "pz_note,pz_flag,pz_kmmc) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
        { djh, h.khSn, h.ckSn, h.uSn, op, h.date.toString(QStringLiteral("yyyy-MM-dd HH:mm")), total,
            settlement.settled, settlement.discount, toSafeText(h.note.trimmed()), saveOnly ? 0 : 1, h.kmmc });
    if (!saveOnly && sheet_sale::post(s_, p_, djh, sheet_sale::Route::FrontDesk) != ApproveResult::Posted)
        return res;
    deletePzzcTmp(s_, djh);
    tx.commit();
    res.outcome = saveOnly ? Outcome::Saved : Outcome::Posted;
    res.djh = djh;
    djh_ = djh;
    return res;
}

std::vector<std::pair<QString, QString>> QtSheet::printVariables(const QtSheetHeader& h)
{
    const Rows kh
        = db_.rows(QStringLiteral("select kh_tele,kh_lxr,kh_address from qmv_khxx where kh_sn=?"), { h.khSn });
    const CompanyInfo& c = s_.settings.company;
    return { { QStringLiteral("comName"), c.c_name }, { QStringLiteral("comTele"), c.c_tele },
        { QStringLiteral("comAddress"), c.c_address },
        { QStringLiteral("jhDate"), QDate::currentDate().toString(kDateFormat) },
        { QStringLiteral("Note"), h.note.trimmed() }, { QStringLiteral("khName"), h.khText.trimmed() },
        { QStringLiteral("Qk"), QStringLiteral("0") }, { QStringLiteral("Yhje"), QStringLiteral("0") },
        { QStringLiteral("Sfje"), generalNumberText(buffer_.total(djh_, s_.login.a_name)) },
        { QStringLiteral("khTele"), kh.empty() ? QString() : kh.text(0, "kh_tele") },
        { QStringLiteral("khLxr"), kh.empty() ? QString() : kh.text(0, "kh_lxr") },
        { QStringLiteral("khAddress"), kh.empty() ? QString() : kh.text(0, "kh_address") } };
}

Rows QtSheet::printRows()
{
    return db_.rows(QStringLiteral("select a.*,b.gc_name,c.gg_name,c.dw_name,c.color_name from qmv_pzzctmp a,"
                                   "qmv_goodsclass b,qmv_goods c where a.gc_sn=b.gc_sn and a.g_sn=c.g_sn "
                                   "and a.gl_djh=? and a.a_name=? order by a.pz_order,a.id"),
        { djh_, s_.login.a_name });
}

void QtSheet::close()
{
    try {
        deletePzzcTmp(s_, djh_);
        saveLog(s_, QStringLiteral("退出系统"));
    } catch (const std::exception&) {
        // Leaving the window never fails on its clean-up.
    }
}

} // namespace kav
