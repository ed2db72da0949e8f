/*
 * Assembles what a stored document's print needs: header variables, the statement for its lines,
 * and the price basis that decides which figures may show. The public functions look up a
 * registered PostingKind by its header or line key and run that kind's printing data; the
 * slipPrinting, tradePrinting and similar builders produce such data. A head hook works on a
 * PrintHead, which opens one header row and then copies its columns into report variables. Opening
 * must come first, because the later steps read that shared row.
 */
#include "posting/print/print_binding.h"

#include "posting/print/print_data_sets.h"
#include "posting/print/print_head.h"

#include "core/capitals.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/operation_log.h"
#include "core/session.h"
#include "posting/kinds/doc_kind.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"

#include <stdexcept>

namespace kav {

PrintHead::PrintHead(Session& session, const QString& number)
    : s_(session)
    , number_(number)
{ }

// Replaces the row that col() and number() read. The statement must have exactly one placeholder,
// since only the document number is bound.
void PrintHead::open(const QString& sql)
{
    row_ = s_.db().rows(sql, { number_ });
}

// Without a header row each column reads as empty text, and number() as 0, so hooks need no check
// of their own for a missing document.
QString PrintHead::col(const QString& name) const
{
    return row_.empty() ? QString() : row_.text(0, name);
}

double PrintHead::number(const char* c) const
{
    return number(QString::fromUtf8(c));
}

double PrintHead::number(const QString& c) const
{
    return row_.empty() ? 0.0 : row_.number(0, c);
}

void PrintHead::fields(std::initializer_list<Field> list)
{
    for (const Field& f : list)
        vars.set(QString::fromUtf8(f.var), col(QString::fromUtf8(f.col)));
}

// The joins are inner joins: a header whose warehouse or user code finds no match returns no row,
// and then its own columns print empty too. The table name is put into the text because a
// placeholder can stand only for a value.
void PrintHead::standardHeader(const char* table)
{
    open(QStringLiteral("select a.*,b.ck_name,c.u_name from %1 a,qmv_ckxx b,qmv_user c where "
                        "a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.gl_djh=?")
             .arg(QString::fromUtf8(table)));
}

// Copies only the table, prefix and date column of the kind; the remaining options keep the
// defaults of TradeSlip until the caller sets them.
TradeSlip TradeSlip::of(const PostingKind& kind, Party party)
{
    TradeSlip s;
    s.table = kind.headerTable;
    s.prefix = kind.prefix;
    s.dateCol = kind.dateCol;
    s.party = party;
    return s;
}

// Runs the steps of a trading header in a fixed order. Company data needs no row, but everything
// after the open() call does, including the balances and the partner lookup, which take the
// partner's code from the row.
void PrintHead::tradeHeader(const TradeSlip& slip)
{
    company();
    if (slip.headerSql.isEmpty())
        standardHeader(slip.table.toUtf8().constData());
    else
        open(slip.headerSql);
    const QString& p = slip.prefix;
    // Prefix and suffix are joined without a separator, so the prefix has to bring any underscore
    // that the column names contain.
    auto under = [&](const char* var, const char* suffix) {
        vars.set(QString::fromUtf8(var), col(p + QString::fromUtf8(suffix)));
    };
    fields({ { "ckName", "ck_name" }, { "uName", "u_name" } });
    vars.set(QStringLiteral("jhDate"), col(slip.dateCol));
    under("Note", "note");
    under("checker", "checker");
    under("chkrq", "chkrq");
    if (slip.account)
        under("Kmmc", "kmmc");
    if (slip.amounts) {
        under("xxyf", "yfje");
        under("xxsf", "sfje");
        fields({ { "aName", "a_name" }, { "gldjh2", "gl_djh2" } });
    }
    // The extra pairs name full columns; the prefix is not added to them.
    for (const auto& [var, column] : slip.more)
        vars.set(var, col(column));

    const bool supplier = slip.party == TradeSlip::Party::Supplier;
    const QString account = supplier ? kSupplierAccount : kCustomerAccount;
    const QString partyCol = supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
    // With any other balance setting neither khqk nor ljqkje is set here, which leaves them to the
    // kind's own hook.
    if (slip.balance == TradeSlip::Balance::BeforeAndAfter) {
        balances(account, partyCol, p + QStringLiteral("status"), p + QStringLiteral("jsfs"),
            p + QStringLiteral("yfje"), p + QStringLiteral("sfje"));
    } else if (slip.balance == TradeSlip::Balance::Current) {
        currentBalance(account, partyCol.toUtf8().constData());
    }
    // The local flag hides the method of the same name, so the call needs "this->".
    if (supplier)
        this->supplier(slip.partyCode);
    else
        customer(slip.partyNote);
    if (slip.capitals) {
        // Capitals of the stored figure in the form the program writes it.
        vars.set(QStringLiteral("yf"), getJeDx(storedNumberText(col(p + QStringLiteral("yfje")))));
        vars.set(QStringLiteral("sf"), getJeDx(storedNumberText(col(p + QStringLiteral("sfje")))));
    }
}

// Without `full` the contact person and the note are left out. The names come from
// companyVariables, so list prints and document prints use the same ones.
void PrintHead::company(bool full)
{
    for (const auto& [name, value] : companyVariables(s_.settings.company).values) {
        if (full || (name != QLatin1String("comLxr") && name != QLatin1String("comNote")))
            vars.set(name, value);
    }
}

// Needs an open header row that carries ghs_sn. If no supplier matches, the variables are still
// set, to empty text, so a template that names them finds a value.
void PrintHead::supplier(bool withCode)
{
    const Rows r = s_.db().rows(QStringLiteral("select * from qmv_ghsxx where ghs_sn=?"), { col("ghs_sn") });
    auto t = [&](const char* c) { return r.empty() ? QString() : r.text(0, QString::fromUtf8(c)); };
    if (withCode)
        vars.set(QStringLiteral("ghsBh"), t("ghs_sn"));
    vars.set(QStringLiteral("ghsName"), t("ghs_name"));
    vars.set(QStringLiteral("ghsLxr"), t("ghs_lxr"));
    vars.set(QStringLiteral("ghsTele"), t("ghs_tele"));
    vars.set(QStringLiteral("ghsAddress"), t("ghs_address"));
}

// The customer's counterpart of supplier(): it reads kh_sn from the open row and sets empty text
// when nothing matches.
void PrintHead::customer(bool withNote)
{
    const Rows r = s_.db().rows(QStringLiteral("select * from qmv_khxx where kh_sn=?"), { col("kh_sn") });
    auto t = [&](const char* c) { return r.empty() ? QString() : r.text(0, QString::fromUtf8(c)); };
    vars.set(QStringLiteral("khName"), t("kh_name"));
    vars.set(QStringLiteral("khLxr"), t("kh_lxr"));
    vars.set(QStringLiteral("khTele"), t("kh_tele"));
    vars.set(QStringLiteral("khAddress"), t("kh_address"));
    if (withNote)
        vars.set(QStringLiteral("khNote"), t("kh_note"));
}

// For hooks whose amount columns don't follow the prefix pattern: both arguments are full column
// names, whereas tradeHeader builds its own from the prefix.
void PrintHead::capitals(const char* due, const char* paid)
{
    vars.set(QStringLiteral("yf"), getJeDx(storedNumberText(col(QString::fromUtf8(due)))));
    vars.set(QStringLiteral("sf"), getJeDx(storedNumberText(col(QString::fromUtf8(paid)))));
}

// Sets the balance before (khqk) and after (ljqkje) the document. Only settlement "1" moves it,
// and status tells whether the stored balance already contains the document. With a balance of
// 500, 200 due and 50 paid, status "1" gives 350 before and 500 after; status "0" gives 500 before
// and 650 after. In other cases both show the stored text unchanged.
void PrintHead::balances(const QString& type, const QString& partyCol, const QString& status, const QString& jsfs,
    const QString& due, const QString& paid)
{
    const QString b = getYsyfkLjje(s_, col(partyCol), type);
    const bool onAccount = col(jsfs) == QLatin1String("1");
    const QString st = col(status);
    const double bal = b.toDouble();
    const double d = number(due), p = number(paid);
    vars.set(QStringLiteral("khqk"), onAccount && st == QLatin1String("1") ? generalNumberText(bal - d + p) : b);
    vars.set(QStringLiteral("ljqkje"), onAccount && st == QLatin1String("0") ? generalNumberText(bal + d - p) : b);
}

// Both variables get the same figure, so a template that shows a before and an after balance
// prints no movement for these documents.
void PrintHead::currentBalance(const QString& type, const char* partyCol)
{
    const QString b = getYsyfkLjje(s_, col(QString::fromUtf8(partyCol)), type);
    vars.set(QStringLiteral("khqk"), b);
    vars.set(QStringLiteral("ljqkje"), b);
}

// Like standardHeader, but the department is joined as well, so a header without a matching
// department also finds no row. The prefix applies to the checker, its date and the note; the date
// column is given in full.
void PrintHead::departmentHeader(const QString& table, const QString& prefix, const QString& dateCol)
{
    open(QStringLiteral("select a.*,b.ck_name,c.de_name,d.u_name from %1 a,qmv_ckxx b,qmv_dept c,qmv_user d where "
                        "a.ck_sn=b.ck_sn and a.de_sn=c.de_sn and a.u_sn=d.u_sn and a.gl_djh=?")
             .arg(table));
    fields({ { "ckName", "ck_name" }, { "uName", "u_name" }, { "deName", "de_name" } });
    vars.set(QStringLiteral("jhDate"), col(dateCol));
    vars.set(QStringLiteral("checker"), col(prefix + QStringLiteral("checker")));
    vars.set(QStringLiteral("chkrq"), col(prefix + QStringLiteral("chkrq")));
    vars.set(QStringLiteral("Note"), col(prefix + QStringLiteral("note")));
}

// Leaves headReplacesAll at its default, unlike tradePrinting, because the stock kinds add their
// variables to those of the template.
PostingKind::Printing slipPrinting(
    const QString& headKey, const std::function<void(PrintHead&)>& head, const QString& linesSql, const QString& log)
{
    PostingKind::Printing p;
    p.headKey = headKey;
    p.head = head;
    p.linesSql = linesSql;
    p.linesLog = log;
    // Stock slips (stocktakes, losses and overflows, transfers) are valued at cost.
    p.prices = [](const Session&) { return PriceBasis::Cost; };
    return p;
}

PostingKind::Printing departmentPrinting(const PostingKind& kind, const QString& headKey, bool fullCompany,
    const QString& linesSql, const QString& log)
{
    // The hook runs long after this function has returned, so it captures copies of the strings
    // and holds no reference to `kind`.
    return slipPrinting(
        headKey,
        [fullCompany, t = kind.headerTable, p = kind.prefix, d = kind.dateCol](PrintHead& h) {
            h.company(fullCompany);
            h.departmentHeader(t, p, d);
        },
        linesSql, log);
}

// The partner decides the price basis: supplier documents print at cost, all others at sale
// prices. The slip and `rest` are copied into the hook, which is called later for each print.
PostingKind::Printing tradePrinting(const QString& headKey, const TradeSlip& slip,
    const std::function<void(PrintHead&)>& rest, const QString& linesSql, const QString& log)
{
    PostingKind::Printing p;
    p.headKey = headKey;
    p.headReplacesAll = true;
    const PriceBasis basis = slip.party == TradeSlip::Party::Supplier ? PriceBasis::Cost : PriceBasis::Sale;
    p.prices = [basis](const Session&) { return basis; };
    p.head = [slip, rest](PrintHead& h) {
        h.tradeHeader(slip);
        // Runs last, so a kind's own step can read the row that tradeHeader opened and add
        // variables to it. An empty function is allowed and skipped.
        if (rest)
            rest(h);
    };
    p.linesSql = linesSql;
    p.linesLog = log;
    return p;
}

PostingKind::Printing returnPrinting(const QString& headKey, const TradeSlip& slip,
    const std::function<void(PrintHead&)>& rest, const QString& lineTable, const QString& log)
{
    // Works on a copy with the amounts switched off, so tradeHeader does not set xxyf, xxsf, aName
    // and gldjh2; a return that needs them has to set them in `rest`.
    TradeSlip s = slip;
    s.amounts = false;
    return tradePrinting(headKey, s, rest,
        QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs,c.gc_name,b.hj_name from %1 "
                       "a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=? "
                       "order by a.id")
            .arg(lineTable),
        log);
}

namespace {

// The print order of purchase and sales lines (cs_dysx): entry order, goods
// code or goods name, on the columns given. Blank padding rows (no goods)
// come first on every engine.
QString orderClause(const Session& s, const char* id, const char* code, const char* name)
{
    // A value other than 0, 1 or 2 adds no order at all, and the rows then come in whatever order
    // the engine returns them.
    switch (s.settings.cs_dysx()) {
    case 0:
        return QStringLiteral(" order by ") + QString::fromUtf8(id);
    case 1:
        return QStringLiteral(" order by ") + QString::fromUtf8(code) + QStringLiteral(" nulls first");
    case 2:
        return QStringLiteral(" order by ") + QString::fromUtf8(name) + QStringLiteral(" nulls first");
    default:
        return QString();
    }
}

// Stages every line of the document, then blank rows up to the next multiple
// of `pageSize`; the rows keep their order by their own id.
void stagePaddedRows(Session& s, const QString& lineTable, const QString& number, int pageSize)
{
    // Staged rows are told apart by operator name alone. Those of the operator's previous print
    // must be deleted first, or they would be counted and printed with this document.
    Db& db = s.db();
    const QString op = s.login.a_name;
    db.exec(QStringLiteral("delete from qmv_tempspxf where a_name=?"), { op });
    db.exec(QStringLiteral("delete from qmv_tempspxf2 where a_name=?"), { op });
    db.exec(QStringLiteral("insert into qmv_tempspxf (rid,a_name) select id,? from %1 where gl_djh=? order by id")
                .arg(lineTable),
        { op, number });
    const int count
        = db.value(QStringLiteral("select count(*) as num from qmv_tempspxf where a_name=?"), { op }).toInt();
    // A negative size leaves the remainder's blanks below zero: no blank rows.
    const int blanks = pageSize == 0 ? 0 : pageSize - count % pageSize;
    // With a page size of 10, 23 lines leave a remainder of 3 and need 7 blanks, which makes 30
    // rows. With 20 lines the formula gives 10, a whole page, and the first test stops an empty
    // page from being added; a document without lines gets no blanks for the same reason.
    if (blanks != pageSize && blanks > 0) {
        for (int i = 0; i < blanks; ++i)
            db.exec(QStringLiteral("insert into qmv_tempspxf (rid,a_name) values (0,?)"), { op });
    }
}

// The kinds that answer for a key: the first registered under it.
const PostingKind* headKind(const QString& key)
{
    // Kinds without a head function are passed over, so the caller may call the function of the
    // kind it gets without testing it.
    for (const PostingKind* k : postingKinds()) {
        if (k->printing.head && k->printing.headKey == key)
            return k;
    }
    return nullptr;
}

const PostingKind* linesKind(const QString& key)
{
    // The key compared is the one the kind prints its lines under, which may differ from its code.
    // Kinds without a statement don't count, so a kind can exist for posting and still be unknown
    // here.
    for (const PostingKind* k : postingKinds()) {
        if (!k->printing.linesSql.isEmpty() && k->printing.lines(k->code) == key)
            return k;
    }
    return nullptr;
}

} // namespace

// Several kinds may share a header key; it is listed once, at the place of the first kind that
// uses it.
QStringList prinDjHeadKinds()
{
    QStringList out;
    for (const PostingKind* k : postingKinds()) {
        if (k->printing.head && !out.contains(k->printing.headKey))
            out << k->printing.headKey;
    }
    return out;
}

ReportVariables setPrinDjHead(Session& session, const QString& number, const QString& kind)
{
    const PostingKind* k = headKind(kind);
    if (!k)
        throw std::invalid_argument("setPrinDjHead: unknown kind " + kind.toStdString());
    PrintHead h(session, number);
    // The flag travels with the variables, so the report that applies them knows whether to drop
    // the template's own first.
    h.vars.replaceAll = k->printing.headReplacesAll;
    k->printing.head(h);
    return h.vars;
}

PriceBasis printedPrices(const Session& session, const QString& lineKind)
{
    // The line key is tried first and the posting code second, so a kind that prints under another
    // key is still found by its code. A kind without a price rule counts as Mixed.
    const PostingKind* k = linesKind(lineKind);
    if (!k)
        k = findPostingKind(lineKind);
    return k && k->printing.prices ? k->printing.prices(session) : PriceBasis::Mixed;
}

PriceBasis documentPrices(const Session& session, const DocKind& kind)
{
    // Mixed means that no printing rule decides, and only then do the price columns count.
    const PriceBasis printed = printedPrices(session, kind.printLines());
    if (printed != PriceBasis::Mixed)
        return printed;
    return kind.priceColumnKind == QLatin1String("xs") ? PriceBasis::Sale : PriceBasis::Cost;
}

void guardDocumentPrint(Report& report, const Session& session, const QString& lineKind)
{
    guardPrintFigures(report, session, printedPrices(session, lineKind));
}

QStringList prinSpKinds()
{
    QStringList out;
    for (const PostingKind* k : postingKinds()) {
        const QString& key = k->printing.lines(k->code);
        if (!k->printing.linesSql.isEmpty() && !out.contains(key))
            out << key;
    }
    return out;
}

// The statement is only built here; the caller runs it after the commit. For a padded kind it
// reads the operator's staged rows, so it must be run before the same operator asks for another
// padded print, which replaces them.
SqlQuery getPrinSpSql(Session& session, const QString& number, const QString& kind)
{
    const PostingKind* found = linesKind(kind);
    if (!found)
        throw std::invalid_argument("getPrinSpSql: unknown kind " + kind.toStdString());
    const PostingKind::Printing& k = found->printing;

    // Keeps the staged rows and the log entry together: both are committed or neither is.
    Transaction tx(session.db());
    SqlQuery q { k.linesSql, { number } };
    if (k.linesOrdered)
        q.sql += orderClause(session, "a.id", "a.g_sn", "b.g_name");
    if (!k.padTable.isEmpty()) {
        const QString size = session.settings.text(k.pageSizeSetting).trimmed();
        // Blank or "0" switches padding off and keeps the plain statement. Text that is no number
        // passes this test but converts to 0, so the lines are staged without blanks.
        if (!size.isEmpty() && size != QLatin1String("0")) {
            stagePaddedRows(session, k.padTable, number, size.toInt());
            // Blank rows (rid 0) find no line and print empty, but keep the
            // document's number (the first gl_djh of a row wins): printed by
            // code or name they sort first, and a page header reads the number
            // from the page's first row, so the first page (or more) would
            // print without the document's number.
            q.sql = QStringLiteral("select coalesce(y.gl_djh,?) as gl_djh,y.* from qmv_tempspxf x left join (%1) y "
                                   "on x.rid=y.id where x.a_name=?")
                        .arg(k.linesSql)
                + orderClause(session, "x.id", "y.g_sn", "y.g_name");
            // The order follows the placeholders in the text: the number for coalesce, the number
            // inside the nested lines statement, then the operator. The nested statement is taken
            // without its order clause, since the outer one sorts the joined rows.
            q.params = { number, number, session.login.a_name };
        }
    }
    // The log entry is made when the statement is requested, so a preview that never reaches paper
    // is logged too.
    saveLog(session, k.linesLog);
    tx.commit();
    return q;
}

ReportVariables companyVariables(const CompanyInfo& company)
{
    ReportVariables v;
    v.set(QStringLiteral("comName"), company.c_name);
    v.set(QStringLiteral("comTele"), company.c_tele);
    v.set(QStringLiteral("comLxr"), company.c_lxr);
    v.set(QStringLiteral("comAddress"), company.c_address);
    v.set(QStringLiteral("comNote"), company.c_note);
    return v;
}

} // namespace kav
