/*
 * Keeps four kinds of customer and supplier account documents: registered receivables and
 * payables, and money received and paid out. Two builders describe the kinds, and one class takes
 * its codes, texts, rights and columns from such a description, so listing, saving, approving,
 * deleting and printing are written once. Saving a change, approving, taking back and deleting
 * check inside the writing transaction that the row is still the one read before, and commit only
 * when every step succeeded. Approval is handed to the posting routine of the kind.
 */
#include "accounts/account_docs.h"

#include "accounts/entry_state.h"
#include "accounts/list_filters.h"
#include "core/capitals.h"
#include "core/codes.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/approval/approve_payments.h"
#include "posting/kinds/doc_state.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"

namespace kav {

namespace {

// Describes a debt registered without money moving. It has a fixed account text instead of a
// chosen account, and its flag is 1 where money() has -1. payment is not set here, and the methods
// below rely on that to tell the two families apart.
AccountDocKind registration(bool receivable)
{
    AccountDocKind k;
    const QString side = receivable ? QStringLiteral("应收") : QStringLiteral("应付");
    k.code = receivable ? QStringLiteral("YS") : QStringLiteral("YF");
    k.caption = side + QStringLiteral("款登记");
    k.addCaption = QStringLiteral("增加") + side + QStringLiteral("款");
    k.modiCaption = QStringLiteral("修改") + side + QStringLiteral("款");
    k.party = receivable ? PartyKind::Customer : PartyKind::Supplier;
    k.type = receivable ? kCustomerAccount : kSupplierAccount;
    k.fixedAccount = side + QStringLiteral("款");
    k.docText = k.addCaption;
    k.flag = 1;
    // The number of a right in module wlzk, tested by mayApprove(). Each of the four kinds has its
    // own: 7 and 9 here, 8 and 10 in money().
    k.rightApprove = receivable ? 7 : 9;
    k.amountCaption = side + QStringLiteral("金额");
    k.partyCaption = receivable ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
    k.balanceCaption = k.amountCaption;
    k.choosePartyText = receivable ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！");
    k.zeroText = side + QStringLiteral("款不能为0！");
    k.askApprove = QStringLiteral("您确定要审核该") + side + QStringLiteral("款信息吗！");
    k.askUnapprove = QStringLiteral("您确定要取消审核该") + side + QStringLiteral("款信息吗！");
    k.askDelete = QStringLiteral("您确定要删除该") + side + QStringLiteral("款信息吗！");
    // Log texts end in the label of the party, because save() appends the party name directly,
    // then kAmount and the amount.
    k.addLog = receivable ? QStringLiteral("增加应收款，客户：") : QStringLiteral("增加未审核应付款，供货商：");
    k.modiLog = receivable ? QStringLiteral("修改应收款，客户：") : QStringLiteral("修改未审核应付款，供货商：");
    k.listTemplate = receivable ? QStringLiteral("yskdj.fr3") : QStringLiteral("yfkdj.fr3");
    k.listDataSet = receivable ? QStringLiteral("yskdj") : QStringLiteral("yfkdj");
    k.docTemplate = receivable ? QStringLiteral("ysyfysk.fr3") : QStringLiteral("ysyfyfk.fr3");
    return k;
}

AccountDocKind money(bool receipt)
{
    AccountDocKind k;
    const QString word = receipt ? QStringLiteral("收款") : QStringLiteral("付款");
    k.code = receipt ? QStringLiteral("SK") : QStringLiteral("FK");
    k.caption = word + QStringLiteral("登记");
    k.addCaption = QStringLiteral("增加") + word;
    k.modiCaption = QStringLiteral("修改") + word;
    k.party = receipt ? PartyKind::Customer : PartyKind::Supplier;
    k.type = receipt ? kCustomerAccount : kSupplierAccount;
    // This switch decides much of what follows: which column holds the amount, whether account and
    // rounding are stored, whether changing the date needs a right, whether a deletion touches a
    // trading document, and which balance is printed.
    k.payment = true;
    k.docText = word;
    k.flag = -1;
    k.rightApprove = receipt ? 8 : 10;
    k.amountCaption = word + QStringLiteral("金额");
    k.accountCaption = word + QStringLiteral("账户");
    k.methodCaption = word + QStringLiteral("方式");
    k.partyCaption = receipt ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
    k.balanceCaption = receipt ? QStringLiteral("应收金额") : QStringLiteral("应付金额");
    k.keepKeyOnActivate = receipt;
    k.choosePartyText = receipt ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！");
    k.zeroText = word + QStringLiteral("不能为0！");
    k.askApprove = QStringLiteral("您确定要审核该") + word + QStringLiteral("信息吗！");
    k.askUnapprove = QStringLiteral("您确定要取消审核该") + word + QStringLiteral("信息吗！");
    k.askDelete = QStringLiteral("您确定要删除该") + word + QStringLiteral("信息吗！");
    k.addLog = receipt ? QStringLiteral("增加收款，客户：") : QStringLiteral("增加付款，供货商：");
    k.modiLog = receipt ? QStringLiteral("修改收款，客户：") : QStringLiteral("修改付款，供货商：");
    k.listTemplate = receipt ? QStringLiteral("ysksk.fr3") : QStringLiteral("yfkfk.fr3");
    k.listDataSet = receipt ? QStringLiteral("ysksk") : QStringLiteral("yfkfk");
    k.docTemplate = receipt ? QStringLiteral("ysyfskd.fr3") : QStringLiteral("ysyffkd.fr3");
    return k;
}

const QString kAmount = QStringLiteral("，金额：");

} // namespace

// The wording differs by kind: a receipt names its document number as well, while the others give
// only party and amount. The two registrations have no test of their own code and are told apart
// by the party.
QString AccountDocKind::unapproveLog(const QString& number, const QString& name, const QString& amount) const
{
    if (code == QLatin1String("SK"))
        return QStringLiteral("取消审核收款，单据号：") + number + QStringLiteral("，客户：") + name + kAmount + amount;
    if (code == QLatin1String("FK"))
        return QStringLiteral("取消审核付款，供货商：") + name + kAmount + amount;
    return (party == PartyKind::Customer ? QStringLiteral("取消审核应收款，客户：")
                                         : QStringLiteral("取消审核应付款，供货商："))
        + name + kAmount + amount;
}

// Money is kept in k_sfje, a registered debt in k_yfje. The insert in save() names both columns
// itself and puts 0 in the other one, so the two places have to agree.
QString AccountDocKind::amountColumn() const
{
    return payment ? QStringLiteral("k_sfje") : QStringLiteral("k_yfje");
}

// Built at the first call and kept until the program ends, so the returned reference can be held.
// The other three kinds work the same way.
const AccountDocKind& receivableKind()
{
    static const AccountDocKind k = registration(true);
    return k;
}

const AccountDocKind& payableKind()
{
    static const AccountDocKind k = registration(false);
    return k;
}

const AccountDocKind& receiptKind()
{
    static const AccountDocKind k = money(true);
    return k;
}

const AccountDocKind& paymentKind()
{
    static const AccountDocKind k = money(false);
    return k;
}

AccountDocs::AccountDocs(Session& session, Prompt& prompt, const AccountDocKind& kind)
    : s_(session)
    , prompt_(prompt)
    , k_(kind)
{ }

QString AccountDocs::partySource(Params& params) const
{
    return boundPartySource(s_, k_.party, params, false);
}

SqlQuery AccountDocs::listQuery(const Filter& f) const
{
    const PartyTable p = partyTable(k_.party);
    SqlQuery q;
    // Must run before other values are added to q.params: the source may bind values of its own,
    // and its place in the join comes ahead of the where clause. Placeholders are filled by
    // position.
    const QString source = partySource(q.params);
    // The three arguments go into one arg() call, so a percent sign inside the source text is not
    // taken for a placeholder. Both joins are inner ones: a document whose handler or party is not
    // found there does not appear in the list.
    q.sql = QStringLiteral("select a.*,b.u_name,c.%1 from qmv_ysyfk_dj a join qmv_user b on a.u_sn=b.u_sn "
                           "join %2 c on a.k_ghskh=c.%3 where a.k_djlx=? and a.k_rq>=? and a.k_rq<=? ")
                .arg(p.name, source, p.code);
    q.params << k_.code << periodFrom(f.from) << periodTo(f.to);
    // The visible text switches the party filter on, but the code is what gets compared. Once the
    // text is cleared, a code left over in the filter has no effect.
    if (!f.partyText.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" and a.k_ghskh=? ");
        q.params << f.party;
    }
    q.sql += keyCondition({ QStringLiteral("a.gl_djh"), QStringLiteral("a.k_note") }, listKey(f.key), q.params);
    q.sql += QStringLiteral("order by a.id desc");
    return q;
}

ComboList AccountDocs::handlers() const
{
    return setComListWhere(s_, QStringLiteral("qmv_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
        QStringLiteral("id"), QStringLiteral("where u_jy=0"));
}

ComboList AccountDocs::accounts() const
{
    return setComList(
        s_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

// A number to show for a document not yet saved. It must not be passed to save() as in.number,
// since any number there means a change of an existing document; save() draws the number of a new
// one itself.
QString AccountDocs::newNumber(const QDate& day) const
{
    return getNewDjhByDate(
        s_, QStringLiteral("qmv_ysyfk"), QStringLiteral("gl_djh"), k_.code, day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString AccountDocs::partyBalance(const QString& party) const
{
    return getYsyfkLjje(s_, party, k_.type);
}

// Registrations may be dated freely, money needs right 11. Without it save() ignores the day in
// the input: a new document gets today, a changed one keeps its stored day.
bool AccountDocs::canChangeDate() const
{
    return !k_.payment || hasRight(s_, RightModule::wlzk, 11);
}

// Joins the chosen day with the time of saving, or with clock_ when that is set: the day
// 2025-03-05 saved at 14:07 gives "2025-03-05 14:07". A changed document therefore gets a new time
// even when its day stays.
QString AccountDocs::when(const QDate& day) const
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + clock_.value_or(QTime::currentTime()).toString(QStringLiteral("HH:mm"));
}

// The kind is part of the condition, so the number of another kind finds nothing. Should a number
// occur more than once, the lowest id wins.
Rows AccountDocs::document(const QString& number) const
{
    return s_.db().rows(QStringLiteral("select * from qmv_ysyfk_dj where gl_djh=? and k_djlx=? order by id limit 1"),
        { number, k_.code });
}

Rows AccountDocs::document(qint64 id) const
{
    return s_.db().rows(QStringLiteral("select * from qmv_ysyfk_dj where id=? and k_djlx=?"), { id, k_.code });
}

namespace {

const QString kTable = QStringLiteral("qmv_ysyfk_dj");
const QString kStatus = QStringLiteral("k_check");

} // namespace

// Later steps read their values from a row made of these columns, among them number, party,
// amounts, status and gl_djh2. A column that such a step asks for has to be listed here, and
// listQuery() has to deliver it too, which its a.* does.
const QStringList& AccountDocs::shownColumns()
{
    static const QStringList cols { QStringLiteral("gl_djh"), QStringLiteral("k_djlx"), QStringLiteral("k_rq"),
        QStringLiteral("k_ghskh"), QStringLiteral("k_fkfs"), QStringLiteral("k_yfje"), QStringLiteral("k_sfje"),
        QStringLiteral("k_mlje"), kStatus, QStringLiteral("u_sn"), QStringLiteral("a_name"), QStringLiteral("k_note"),
        QStringLiteral("gl_djh2") };
    return cols;
}

ShownRow AccountDocs::shown(qint64 id) const
{
    ShownRow r = readShown(s_.db(), kTable, id, shownColumns());
    // A row of another kind is no document of this window.
    if (!r.isNull() && r.value(QStringLiteral("k_djlx")) != k_.code)
        r.key = QVariant();
    return r;
}

// Finds the id by number and then reads the row by that id. An unknown number gives a row without
// a key, which callers recognise by isNull().
ShownRow AccountDocs::shownByNumber(const QString& number) const
{
    const Rows r = document(number);
    return r.empty() ? ShownRow { kTable, QStringLiteral("id"), {}, shownColumns(), {} } : shown(r.integer(0, "id"));
}

// An unknown number counts as not approved.
bool AccountDocs::isApproved(const QString& number) const
{
    const Rows r = document(number);
    return !r.empty() && isTrueValue(r.text(0, kStatus));
}

// An empty in.number inserts a new document, any other changes the existing one. The result is the
// number, or nothing when the save was refused. savedId_ keeps the row's id so that afterSave()
// can find exactly this document.
std::optional<QString> AccountDocs::save(const Input& in, const ShownRow& editorRead)
{
    if (in.amount == 0) {
        prompt_.info(k_.zeroText);
        return std::nullopt;
    }
    if (in.handler.isEmpty() || in.handler == kExtraItemCode) {
        prompt_.info(QStringLiteral("经办人不能为空！"));
        return std::nullopt;
    }
    const QString note = in.note.trimmed().left(64);
    const QString amount = numberText(in.amount);
    Db& db = s_.db();
    // Opened before the number is drawn, so that drawing it and inserting the row that uses it
    // belong to one transaction. The refusals below leave without a commit.
    Transaction tx(db);
    QString number = in.number;
    if (number.isEmpty()) {
        if (in.party.isEmpty()) {
            prompt_.info(k_.choosePartyText);
            return std::nullopt;
        }
        const QDate day = canChangeDate() ? in.day : QDate::currentDate();
        const QString date = when(day);
        number = getNewDjhByDate(s_, QStringLiteral("qmv_ysyfk"), QStringLiteral("gl_djh"), k_.code, date);
        // The amount goes into one of two columns: a registration of 100 stores k_yfje 100, k_sfje
        // 0 and k_mlje 0, while a receipt of 100 with rounding 2 stores 0, 100 and 2. The row
        // starts pending, with k_check 0, and with an empty gl_djh2, so it refers to no trading
        // document.
        db.exec(QStringLiteral("insert into qmv_ysyfk_dj (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,"
                               "k_mlje,k_flag,k_type,k_djlx,k_djtxt,gl_djh2,k_note,k_check,k_checker,k_chkrq,u_sn,"
                               "a_name,k_ghskh) values (?,?,?,?,?,0,0,0,?,?,?,?,?,'',?,0,'','',?,?,?)"),
            { number, date, k_.payment ? in.account : k_.fixedAccount, k_.payment ? 0.0 : in.amount,
                k_.payment ? in.amount : 0.0, k_.payment ? in.rounding : 0.0, k_.flag, k_.type, k_.code, k_.docText,
                note, in.handler, s_.login.a_name, in.party });
        savedId_ = db.insertId();
        saveLog(s_, k_.addLog + in.partyName + kAmount + amount);
    } else {
        // Read again at the save by its identity, not only when the editor
        // opened: another copy may have approved the document meanwhile, and
        // changed then it would no longer match the account row its approval
        // posted; deleted it (perhaps saving a new one under the number), and
        // the change would be reported as saved or land on the other one;
        // or changed it, and this save would put back what the editor read.
        const ShownRow shown = editorRead.isNull() ? shownByNumber(number) : editorRead;
        if (shown.isNull()) {
            prompt_.info(kDocGone);
            return std::nullopt;
        }
        if (shownState(shown, kStatus) == DocShown::Approved) {
            prompt_.info(kDocApprovedNoChange);
            return std::nullopt;
        }
        if (!entryStillShown(db, shown, kStatus, DocShown::Pending, &prompt_))
            return std::nullopt;
        // Without the right to change the date the stored day is kept. k_rq also holds the time,
        // so its first ten characters are cut out: "2025-03-05 14:07" gives 2025-03-05, to which
        // when() adds the present time.
        const QDate day = canChangeDate()
            ? in.day
            : QDate::fromString(shown.value(QStringLiteral("k_rq")).left(10), QStringLiteral("yyyy-MM-dd"));
        // The party is not among the values, so a change of party in the input does not reach an
        // existing document. For a registration k_fkfs is left out as well and keeps its fixed
        // text.
        ColumnValues values { { QStringLiteral("a_name"), s_.login.a_name }, { QStringLiteral("u_sn"), in.handler },
            { k_.amountColumn(), in.amount }, { QStringLiteral("k_note"), note },
            { QStringLiteral("k_rq"), when(day) } };
        if (k_.payment)
            values << ColumnValues { { QStringLiteral("k_fkfs"), in.account },
                { QStringLiteral("k_mlje"), in.rounding } };
        updateChanged(db, shown, values);
        savedId_ = shown.key.toLongLong();
        saveLog(s_, k_.modiLog + in.partyName + kAmount + amount);
    }
    tx.commit();
    return number;
}

// Runs the posting routine of the kind and reports whether it posted. It opens no transaction;
// post() reaches it inside the one its caller holds.
bool AccountDocs::checkDj(const QString& number)
{
    using Approve = ApproveResult (*)(Session&, Prompt&, const QString&);
    // Has to contain the code of every kind: value() returns a null pointer for a missing key, and
    // the result is called at once. A new kind needs its entry here.
    static const QHash<QString, Approve> routines { { QStringLiteral("YS"), checkYsdj },
        { QStringLiteral("YF"), checkYfdj }, { QStringLiteral("SK"), checkYsksk },
        { QStringLiteral("FK"), checkYfkfk } };
    if (document(number).empty())
        return false;
    return routines.value(k_.code)(s_, prompt_, number) == ApproveResult::Posted;
}

// Call it with a transaction open and commit only when it returns true, as its callers here do. A
// null told silences only the check of the row; the posting routine still gets prompt_.
bool AccountDocs::post(const ShownRow& listed, Prompt* told)
{
    // The posting goes by the number, which is still this row's: a number
    // is given to one document at a time.
    if (!entryStillShown(s_.db(), listed, kStatus, DocShown::Pending, told, kAlreadyApproved))
        return false;
    return checkDj(listed.value(QStringLiteral("gl_djh")));
}

// With the setting cs_shdj on, approves the document just saved, without the question approve()
// asks. It looks for it in the list as filtered, so a document outside the filter stays pending.
void AccountDocs::afterSave(const QString& number, const Filter& listed)
{
    if (!s_.settings.cs_shdj() || number.isEmpty())
        return;
    const SqlQuery q = listQuery(listed);
    const Rows rows = s_.db().rows(q.sql, q.params);
    // The id is compared besides the number, so that another row under the same number is not
    // posted by mistake; a savedId_ of 0 leaves the number to decide alone. The search ends at the
    // first match, whether or not it could be posted.
    for (int i = 0; i < rows.size(); ++i)
        if (rows.text(i, QStringLiteral("gl_djh")) == number
            && (savedId_ == 0 || rows.integer(i, QStringLiteral("id")) == savedId_)) {
            Transaction tx(s_.db());
            if (post(kav::shownOf(rows, i, kTable, shownColumns()), &prompt_))
                tx.commit();
            return;
        }
}

bool AccountDocs::mayApprove() const
{
    return hasRight(s_, RightModule::wlzk, k_.rightApprove);
}

bool AccountDocs::approve(const ShownRow& listed)
{
    if (!mayApprove() || listed.isNull())
        return false;
    // The item read 审核: it approves or refuses, never takes back. Told
    // before the question when the document moved meanwhile, and again
    // after it inside the posting's transaction.
    if (!approvalAsked(s_.db(), listed, kStatus, prompt_, k_.askApprove))
        return false;
    // Opened only after the question was answered, so no transaction of this method stays open
    // while the user thinks. That leaves a gap, which the check in post() covers.
    Transaction tx(s_.db());
    if (!post(listed, &prompt_))
        return false;
    tx.commit();
    return true;
}

// A number that is not found becomes a row without a key. It is passed over later but still counts
// in the total of the closing message.
bool AccountDocs::approveAll(const QStringList& numbers)
{
    std::vector<ShownRow> listed;
    for (const QString& n : numbers)
        listed.push_back(shownByNumber(n));
    return approveAll(listed);
}

bool AccountDocs::approveAll(const std::vector<ShownRow>& listed)
{
    if (!mayApprove() || listed.empty())
        return false;
    if (!prompt_.ask(
            QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！")))
        return false;
    // Each document listed pending is posted while it is still the one
    // listed, as listed; one approved, changed or deleted meanwhile is left
    // out of the count.
    int approved = 0;
    for (const ShownRow& row : listed) {
        if (row.isNull() || shownState(row, kStatus) == DocShown::Approved)
            continue;
        // Each document has its own transaction, so one that is refused does not undo those
        // approved before it.
        Transaction tx(s_.db());
        if (post(row, nullptr)) {
            tx.commit();
            ++approved;
        }
    }
    // The first figure is the length of the list, not the number of attempts: with 5 listed, 2 of
    // them already approved and 1 changed meanwhile, the message says 5 documents and 2 approved.
    // The method returns true even when none was.
    prompt_.info(QStringLiteral("审核完成，共 ") + QString::number(int(listed.size())) + QStringLiteral(" 个单据，")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("审核成功 ") + QString::number(approved)
        + QStringLiteral(" 个单据。"));
    return true;
}

bool AccountDocs::unapprove(const ShownRow& listed)
{
    if (!mayApprove() || listed.isNull())
        return false;
    // A document listed pending is left without a question: the item that
    // takes an approval back never approves.
    if (shownState(listed, kStatus) != DocShown::Approved)
        return false;
    // Taken back, changed or deleted by another copy since the list read it:
    // told before the question, and again after it.
    if (!entryStillShown(s_.db(), listed, kStatus, DocShown::Approved, &prompt_))
        return false;
    if (!prompt_.ask(k_.askUnapprove))
        return false;
    Transaction tx(s_.db());
    if (!entryStillShown(s_.db(), listed, kStatus, DocShown::Approved, &prompt_))
        return false;
    // The name is looked up for the log text only, as the listed row carries just the party's
    // code.
    const PartyTable p = partyTable(k_.party);
    const QString name = s_.db().value(QStringLiteral("select %1 from %2 where %3=?").arg(p.name, p.table, p.code),
        { listed.value(QStringLiteral("k_ghskh")) });
    const QString number = listed.value(QStringLiteral("gl_djh"));
    // The log text is handed over with the number, and any result but Done leaves before the
    // commit.
    if (unCheckYsyfkDj(s_, number, k_.unapproveLog(number, name, listed.value(k_.amountColumn())))
        != UnapproveResult::Done)
        return false;
    tx.commit();
    return true;
}

// Decides whether the editor may open. A row already listed as approved is refused without a
// query; a pending one is compared with the database. A null row is refused silently, the other
// refusals are told.
bool AccountDocs::canModify(const ShownRow& listed)
{
    if (listed.isNull())
        return false;
    if (shownState(listed, kStatus) == DocShown::Approved) {
        prompt_.info(kDocApprovedNoChange);
        return false;
    }
    // Gone or approved since the list read it: told now. Changed otherwise,
    // the editor shows it as it is and its save checks that.
    const QString refusal = entryRefusal(s_.db(), listed, kStatus, DocShown::Pending);
    if (refusal.isEmpty() || refusal == kRowChanged)
        return true;
    prompt_.info(refusal);
    return false;
}

bool AccountDocs::remove(const ShownRow& listed)
{
    if (listed.isNull())
        return false;
    if (shownState(listed, kStatus) == DocShown::Approved) {
        prompt_.info(kDocApprovedNoDelete);
        return false;
    }
    // Checked before the question too, so that the user is not asked about a document that can no
    // longer be deleted.
    if (!entryStillShown(s_.db(), listed, kStatus, DocShown::Pending, &prompt_, kDocApprovedNoDelete))
        return false;
    if (!prompt_.ask(k_.askDelete))
        return false;
    Db& db = s_.db();
    Transaction tx(db);
    // Approved, changed or deleted by another copy while the question was
    // open: told, and nothing is deleted. What the deletion takes back is
    // then the amount the list showed.
    if (!entryStillShown(db, listed, kStatus, DocShown::Pending, &prompt_, kDocApprovedNoDelete))
        return false;
    // The id picks the row and k_check=0 repeats the pending condition in the statement itself. If
    // it did not remove exactly one row, the method leaves before the total of a trading document
    // is touched.
    db.exec(QStringLiteral("delete from qmv_ysyfk_dj where id=? and k_check=0"), { listed.key });
    if (db.changes() != 1)
        return false;
    // Money registered against a trading document (sales bill or return,
    // purchase receipt or return) leaves that document's later-paid total:
    // not only a sales bill's or purchase receipt's, as a return whose refund
    // was deleted would otherwise still count it as refunded.
    // The total is cut back at zero only where it would take the wrong sign
    // for its document (below zero on a bill or receipt, above zero on a
    // return, whose amounts are stored negative); a refund taken back raises
    // it as it stands.
    const QString source = listed.value(QStringLiteral("gl_djh2"));
    // The first two characters of the source number select the trading kind. The total changes
    // only for money, and only when the sides match: a receipt with a sales kind, a payment with a
    // purchase kind.
    const trade::TradeKind* t = trade::findTradeKind(source.left(2));
    if (k_.payment && t && t->payable && t->sales == (k_.party == PartyKind::Customer)) {
        const double amount = listed.value(QStringLiteral("k_sfje")).toDouble();
        const QString col = t->h + QStringLiteral("hkje");
        // On a sales bill with a total of 300, deleting a receipt of 100 leaves 200. On a return
        // with a total of -80, deleting a refund stored as -50 gives -80 + 50 = -30.
        db.exec(
            QStringLiteral("update %1 set %2=numeric8(%2-?) where gl_djh=?").arg(t->header, col), { amount, source });
        // Has to follow the subtraction, since it tests the new total: a bill at 50 that loses 100
        // stands at -50 and is set to 0. The -30 of a return is not above zero and stays.
        db.exec(QStringLiteral("update %1 set %2=0 where gl_djh=? and %2%3")
                    .arg(t->header, col, t->ret ? QStringLiteral(">0") : QStringLiteral("<0")),
            { source });
    }
    tx.commit();
    return true;
}

// The query goes by number alone while the amount column follows the kind, so the number has to be
// one of this kind. When nothing is found, the rows are empty and no variables are set.
AccountDocs::Print AccountDocs::documentPrint(const QString& number) const
{
    const PartyTable p = partyTable(k_.party);
    Print out;
    out.rows = s_.db().rows(QStringLiteral("select a.*,b.u_name,c.%1 from qmv_ysyfk_dj a join qmv_user b on "
                                           "a.u_sn=b.u_sn join %2 c on a.k_ghskh=c.%3 where a.gl_djh=?")
                                .arg(p.name, p.table, p.code),
        { number });
    if (out.rows.empty())
        return out;
    const double amount = out.rows.number(0, k_.amountColumn());
    // For a pending registration the amount is added below: a balance of 500 and a registration of
    // 120 print 620. An approved registration, or any money document, prints the balance as
    // getYsyfkLjje() returns it.
    double balance = getYsyfkLjje(s_, out.rows.text(0, "k_ghskh"), k_.type).toDouble();
    // A pending registration prints the balance it will leave.
    if (!k_.payment && !isTrueValue(out.rows.text(0, QStringLiteral("k_check"))))
        balance += amount;
    out.variables = { { QStringLiteral("ysyfje"), generalNumberText(balance) },
        { QStringLiteral("yf"), getJeDxOfAmount(amount) } };
    return out;
}

} // namespace kav
