/*
 * Supplies the two halves of a printed document: setPrinDjHead() fills the header variables,
 * getPrinSpSql() returns the statement that reads the lines. Both look their kind up in a static
 * table and throw on an unknown one. For a header, the kind's build function opens the header row
 * in a HeadBuilder, copies columns into variables and derives partner data, balances or capitals
 * where the slip has them. For lines, the statement may get a sort order and may run over rows
 * staged per operator to fill the page. The log row is written here too, and the caller runs the
 * returned query.
 */
#include "posting/print_binding.h"

#include "core/capitals.h"
#include "core/number_format.h"
#include "core/operation_log.h"
#include "core/session.h"
#include "posting/ledger_number.h"
#include "posting/posting_kind.h"
#include "posting/running_balances.h"

#include <initializer_list>
#include <stdexcept>

namespace kav {

namespace {

// Variable name -> column of the header row.
struct Field {
    // The var is the name the template uses. The col must be a column or alias of the statement
    // opened before fields() runs.
    const char* var;
    const char* col;
};

// Collects the variables of one document while holding its header row. A build function has to
// open the row before it calls fields() or the partner, balance and capitals steps, because these
// read row_ through col() or number(). A second open() replaces the row for all steps after it.
// company() needs no row.
class HeadBuilder {
public:
    HeadBuilder(Session& session, const QString& number)
        : s_(session)
        , number_(number)
    { }

    ReportVariables vars;

    // Reads the first row of `sql` (one parameter: the document number).
    void open(const QString& sql) { row_ = s_.db().rows(sql, { number_ }); }
    // Without a row the answer is empty text, so a document that is not found gives empty
    // variables and no error.
    QString col(const QString& name) const { return row_.empty() ? QString() : row_.text(0, name); }

    // Calls set() for every entry, also with empty text when no row was found, so each listed
    // variable is set either way.
    void fields(std::initializer_list<Field> list)
    {
        for (const Field& f : list)
            vars.set(QString::fromUtf8(f.var), col(QString::fromUtf8(f.col)));
    }

    // The standard header query: the header row with its warehouse and handler.
    void standardHeader(const char* table)
    {
        // The joins are inner joins: a header row whose warehouse or handler has no master row is
        // not found at all, and its columns then read as empty. Only the table name is put in by
        // arg(); the document number stays a bound parameter.
        open(QStringLiteral("select a.*,b.ck_name,c.u_name from %1 a,qmv_ckxx b,qmv_user c where "
                            "a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.gl_djh=?")
                 .arg(QString::fromUtf8(table)));
    }

    // The company variables; production documents print without contact and note.
    void company(bool full = true)
    {
        // The two names are compared with those companyVariables() sets, so a rename there has to
        // be repeated here. The loop runs over a member of the returned temporary, which keeps the
        // whole temporary alive until the loop ends.
        for (const auto& [name, value] : companyVariables(s_.settings.company).values) {
            if (full || (name != QLatin1String("comLxr") && name != QLatin1String("comNote")))
                vars.set(name, value);
        }
    }

    // Partner data from its master row; the header row must be open.
    void supplier(bool withCode = false)
    {
        // The supplier is found by the code in the open header row. If there is no master row, t()
        // gives empty text and the variables are still set.
        const Rows r = s_.db().rows(QStringLiteral("select * from qmv_ghsxx where ghs_sn=?"), { col("ghs_sn") });
        auto t = [&](const char* c) { return r.empty() ? QString() : r.text(0, QString::fromUtf8(c)); };
        if (withCode)
            vars.set(QStringLiteral("ghsBh"), t("ghs_sn"));
        vars.set(QStringLiteral("ghsName"), t("ghs_name"));
        vars.set(QStringLiteral("ghsLxr"), t("ghs_lxr"));
        vars.set(QStringLiteral("ghsTele"), t("ghs_tele"));
        vars.set(QStringLiteral("ghsAddress"), t("ghs_address"));
    }
    void customer(bool withNote = true)
    {
        // Works like supplier(), with kh_sn from the open header row. With `withNote` false khNote
        // is not set at all, which differs from setting it empty.
        const Rows r = s_.db().rows(QStringLiteral("select * from qmv_khxx where kh_sn=?"), { col("kh_sn") });
        auto t = [&](const char* c) { return r.empty() ? QString() : r.text(0, QString::fromUtf8(c)); };
        vars.set(QStringLiteral("khName"), t("kh_name"));
        vars.set(QStringLiteral("khLxr"), t("kh_lxr"));
        vars.set(QStringLiteral("khTele"), t("kh_tele"));
        vars.set(QStringLiteral("khAddress"), t("kh_address"));
        if (withNote)
            vars.set(QStringLiteral("khNote"), t("kh_note"));
    }

    // yf and sf: the due and paid amounts in capitals.
    void capitals(const char* due, const char* paid)
    {
        // Hands on the column's text as it was read, sign included. An amount whose sign has to be
        // turned first cannot go through here; headXsth() sets yf and sf itself for that reason.
        vars.set(QStringLiteral("yf"), getJeDx(col(QString::fromUtf8(due))));
        vars.set(QStringLiteral("sf"), getJeDx(col(QString::fromUtf8(paid))));
    }

    // khqk / ljqkje: the partner's balance before and after this document.
    // The balance is the account's latest one; an approved document booked to
    // the account is already in it and is taken out for "before", a pending
    // one is added for "after".
    void balances(const QString& type, const char* partyCol, const char* status, const char* jsfs, const char* due,
        const char* paid)
    {
        // The balance is kept as text as well as a number: where no correction applies it prints
        // just as getYsyfkLjje() returned it, and only a corrected balance is formatted anew from
        // the double.
        const QString b = getYsyfkLjje(s_, col(QString::fromUtf8(partyCol)), type);
        const bool onAccount = col(QString::fromUtf8(jsfs)) == QLatin1String("1");
        const QString st = col(QString::fromUtf8(status));
        const double bal = b.toDouble();
        const double d = number(due), p = number(paid);
        // Example with balance 500, due 100 and paid 30, on account: approved (status 1) gives
        // khqk 500 - 100 + 30 = 430 and ljqkje 500; pending (status 0) gives khqk 500 and ljqkje
        // 500 + 100 - 30 = 570. With any other status, or when the document is not on account,
        // both show 500.
        vars.set(QStringLiteral("khqk"), onAccount && st == QLatin1String("1") ? generalNumberText(bal - d + p) : b);
        vars.set(QStringLiteral("ljqkje"), onAccount && st == QLatin1String("0") ? generalNumberText(bal + d - p) : b);
    }
    void currentBalance(const QString& type, const char* partyCol)
    {
        // Reads no status and no amounts, so the partner code is the only column the open row has
        // to offer.
        const QString b = getYsyfkLjje(s_, col(QString::fromUtf8(partyCol)), type);
        vars.set(QStringLiteral("khqk"), b);
        vars.set(QStringLiteral("ljqkje"), b);
    }

    // Gives 0 when there is no row, which cannot be told from a stored zero. A caller that must
    // know the difference has to test a column such as gl_djh, as headXsth() does.
    double number(const char* c) const { return row_.empty() ? 0.0 : row_.number(0, QString::fromUtf8(c)); }
    Session& session() { return s_; }
    const QString& docNumber() const { return number_; }

private:
    Session& s_;
    QString number_;
    Rows row_;
};

QString negatedText(double v)
{
    // Zero is handled apart because negating 0.0 gives a negative zero, which could carry a minus
    // sign into the text.
    return generalNumberText(v == 0.0 ? 0.0 : -v);
}

void headCgjh(HeadBuilder& h)
{
    h.company();
    h.standardHeader("qmv_jhd");
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "j_jhrq" }, { "uName", "u_name" }, { "Kmmc", "j_kmmc" },
        { "Note", "j_note" }, { "gldjh2", "gl_djh2" }, { "yunfei", "j_yf" }, { "baozfei", "j_bzf" },
        { "fpno", "j_fpno" }, { "checker", "j_checker" }, { "chkrq", "j_chkrq" }, { "xxyh", "j_yhje" },
        { "xxyf", "j_yfje" }, { "xxsf", "j_sfje" }, { "aName", "a_name" } });
    // Everything from here on reads the row standardHeader() opened: the supplier code, the status
    // and the amounts. Moved above it, these steps would find no row and set empty values.
    h.balances(kSupplierAccount, "ghs_sn", "j_status", "j_jsfs", "j_yfje", "j_sfje");
    h.supplier();
    h.capitals("j_yfje", "j_sfje");
}

// Sets neither the balances khqk and ljqkje nor the plain amounts xxyf and xxsf; the amounts go
// out in capitals only.
void headCgth(HeadBuilder& h)
{
    h.company();
    h.standardHeader("qmv_thd");
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "th_thrq" }, { "uName", "u_name" }, { "Kmmc", "th_kmmc" },
        { "Note", "th_note" }, { "checker", "th_checker" }, { "chkrq", "th_chkrq" } });
    h.supplier();
    h.capitals("th_yfje", "th_sfje");
}

void headSpxs(HeadBuilder& h)
{
    // The sum of the lines' ls_je ends up in yf2, while yf is made from the due amount in the
    // header row. The two are read independently and need not agree.
    QString je = h.session().db().value(
        QStringLiteral("select sum(ls_je) as je from qmv_lsxssp where gl_djh=?"), { h.docNumber() });
    if (je.isEmpty())
        je = QStringLiteral("0");
    h.company();
    h.standardHeader("qmv_lsxsd");
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "ls_xsrq" }, { "Note", "ls_note" }, { "gldjh2", "gl_djh2" },
        { "yunfei", "ls_yf" }, { "baozfei", "ls_bzf" }, { "fpje", "ls_fpje" }, { "fpno", "ls_fpno" },
        { "checker", "ls_checker" }, { "chkrq", "ls_chkrq" }, { "uName", "u_name" }, { "Kmmc", "ls_kmmc" },
        { "xxyh", "ls_yhje" }, { "xxyf", "ls_yfje" }, { "xxsf", "ls_sfje" }, { "aName", "a_name" } });
    h.balances(kCustomerAccount, "kh_sn", "ls_status", "ls_jsfs", "ls_yfje", "ls_sfje");
    h.customer();
    h.capitals("ls_yfje", "ls_sfje");
    // Two decimals with nothing before the point below one: 0 gives ".00".
    h.vars.set(QStringLiteral("yf2"), getJeDx(formatNumber(je.toDouble(), QStringLiteral("#.00"))));
}

void headXsth(HeadBuilder& h)
{
    h.company();
    h.standardHeader("qmv_xsthd");
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "th_xsrq" }, { "Note", "th_note" }, { "uName", "u_name" },
        { "Kmmc", "th_kmmc" }, { "checker", "th_checker" }, { "chkrq", "th_chkrq" } });
    // Returns are stored negative; the slip prints the amounts as positive capitals.
    const bool found = !h.col(QStringLiteral("gl_djh")).isEmpty();
    // A stored -120 becomes 120 before it is put in capitals. Without the test for a found row,
    // number() would give 0 and the slip would print a zero amount for a document that does not
    // exist.
    h.vars.set(QStringLiteral("yf"), found ? getJeDx(negatedText(h.number("th_yfje"))) : QString());
    h.vars.set(QStringLiteral("sf"), found ? getJeDx(negatedText(h.number("th_sfje"))) : QString());
    // The amounts go in with their stored negative sign, which the formula needs. For an approved
    // return on account with due -120, paid 0 and balance 380, the balance before is 380 + 120 + 0
    // = 500.
    h.balances(kCustomerAccount, "kh_sn", "th_status", "th_jsfs", "th_yfje", "th_sfje");
    h.customer(false);
}

void headXshh(HeadBuilder& h)
{
    h.company();
    h.standardHeader("qmv_xshhd");
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "ls_xsrq" }, { "Note", "ls_note" }, { "gldjh2", "gl_djh2" },
        { "uName", "u_name" }, { "checker", "ls_checker" }, { "chkrq", "ls_chkrq" }, { "xxyf", "ls_yfje" },
        { "xxsf", "ls_sfje" }, { "aName", "a_name" } });
    h.balances(kCustomerAccount, "kh_sn", "ls_status", "ls_jsfs", "ls_yfje", "ls_sfje");
    h.customer();
    h.capitals("ls_yfje", "ls_sfje");
}

void headKcdb(HeadBuilder& h)
{
    // The value of a transfer at the goods' preset sale prices.
    const QString zje = h.session().db().value(
        QStringLiteral("select sum(a.db_sl*b.g_sj) as zje from qmv_dbsp a,qmv_goods b where a.g_sn=b.g_sn and "
                       "a.gl_djh=?"),
        { h.docNumber() });
    // The total comes from a query of its own and not from the header row, so it can be set before
    // open().
    h.vars.set(QStringLiteral("yf"), getJeDx(zje));
    // The warehouse table is joined twice, once for each side of the transfer. The aliases dcck
    // (from ck_out) and drck (from ck_in) keep the two ck_name columns apart.
    h.open(QStringLiteral("select b.ck_name as dcck,c.ck_name as drck,d.u_name,a.* from "
                          "qmv_kcdbd a,qmv_ckxx b,qmv_ckxx c,qmv_user d where a.ck_out=b.ck_sn "
                          "and a.ck_in=c.ck_sn and a.u_sn=d.u_sn and a.gl_djh=?"));
    h.fields({ { "jhDate", "db_dbrq" }, { "uName", "u_name" }, { "ckOut", "dcck" }, { "ckIn", "drck" },
        { "Note", "db_note" } });
    h.company();
}

void headCgd(HeadBuilder& h)
{
    h.company();
    // Differs from standardHeader() only by the handler's u_tele, which fields() needs for uTele.
    h.open(QStringLiteral("select a.*,b.ck_name,c.u_name,c.u_tele from qmv_cgd a,qmv_ckxx b,qmv_user c where "
                          "a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.gl_djh=?"));
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "j_jhrq" }, { "uName", "u_name" }, { "uTele", "u_tele" },
        { "Kmmc", "j_kmmc" }, { "Note", "j_note" }, { "checker", "j_checker" }, { "chkrq", "j_chkrq" },
        { "xxyf", "j_yfje" }, { "xxsf", "j_sfje" }, { "aName", "a_name" }, { "gldjh2", "gl_djh2" } });
    h.supplier(true);
    h.capitals("j_yfje", "j_sfje");
}

void headSpdd(HeadBuilder& h)
{
    h.company();
    h.standardHeader("qmv_xsd");
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "ls_xsrq" }, { "Note", "ls_note" }, { "checker", "ls_checker" },
        { "chkrq", "ls_chkrq" }, { "uName", "u_name" }, { "Kmmc", "ls_kmmc" }, { "xxyf", "ls_yfje" },
        { "xxsf", "ls_sfje" }, { "aName", "a_name" }, { "gldjh2", "gl_djh2" } });
    // An order is never booked to the account: before and after are the same.
    h.currentBalance(kCustomerAccount, "kh_sn");
    h.customer();
    h.capitals("ls_yfje", "ls_sfje");
}

// Split ("cf") and bundle ("kb") documents: one goods item per header row.
void headSplitOrBundle(HeadBuilder& h, const QString& p)
{
    h.company();
    const QString table = p == QLatin1String("cf") ? QStringLiteral("qmv_cfd") : QStringLiteral("qmv_kbd");
    // The prefix p goes into both the column names and the choice of table: "cf" reads cf_cbj,
    // cf_sl and qmv_cfd, "kb" reads kb_cbj, kb_sl and qmv_kbd. zje is their product, for example
    // 12 * 3 = 36. open() keeps the first row, so with the descending order the row with the
    // highest id counts.
    h.open(QStringLiteral("select a.*,b.g_name,b.g_jm,c.ck_name,b.dw_name,b.gg_name,b.color_name,"
                          "a.%1_cbj*a.%1_sl as zje,d.u_name,b.g_sccs from %2 a,qmv_goods b,"
                          "qmv_ckxx c,qmv_user d where a.g_sn=b.g_sn and a.ck_sn=c.ck_sn "
                          "and a.u_sn=d.u_sn and a.gl_djh=? order by a.id desc")
               .arg(p, table));
    const QString date = p + (p == QLatin1String("cf") ? QStringLiteral("_cfrq") : QStringLiteral("_kbrq"));
    h.vars.set(QStringLiteral("jhDate"), h.col(date));
    h.fields({ { "aName", "a_name" }, { "ckName", "ck_name" }, { "uName", "u_name" }, { "gName", "g_name" },
        { "gSn", "g_sn" }, { "dwName", "dw_name" }, { "ggName", "gg_name" }, { "colorName", "color_name" },
        { "cfZje", "zje" } });
    // These columns carry the kind's prefix, so their names are put together here. The variables
    // keep their cf names for bundles too, so both kinds fill the same set.
    h.vars.set(QStringLiteral("cfCbj"), h.col(p + QStringLiteral("_cbj")));
    h.vars.set(QStringLiteral("cfSl"), h.col(p + QStringLiteral("_sl")));
    h.vars.set(QStringLiteral("cfNote"), h.col(p + QStringLiteral("_note")));
}

// Loss ("bs") and overflow ("by") reports share one template.
void headLossOrOverflow(HeadBuilder& h, const QString& p)
{
    const bool loss = p == QLatin1String("bs");
    h.vars.set(QStringLiteral("title"), loss ? QStringLiteral("商品报损单") : QStringLiteral("商品报溢单"));
    // The aliases rq and dnote hide the kind's prefix, so one field list serves both. For "bs" the
    // statement reads a.bs_bsrq and a.bs_note from qmv_bsd, for "by" a.by_byrq and a.by_note from
    // qmv_byd.
    h.open(QStringLiteral("select a.%1_%2 as rq,a.%1_note as dnote,a.a_name,b.ck_name,c.u_name from "
                          "%3 a,qmv_ckxx b,qmv_user c where a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and gl_djh=?")
               .arg(p, loss ? QStringLiteral("bsrq") : QStringLiteral("byrq"),
                   loss ? QStringLiteral("qmv_bsd") : QStringLiteral("qmv_byd")));
    h.fields({ { "jhDate", "rq" }, { "aName", "a_name" }, { "ckName", "ck_name" }, { "uName", "u_name" },
        { "dNote", "dnote" } });
    h.company();
}

void headKcpd(HeadBuilder& h)
{
    // Joins the warehouse but no user, so uName is not set for this kind.
    h.open(QStringLiteral("select a.*,b.ck_name from qmv_kcpd a,qmv_ckxx b where a.ck_sn=b.ck_sn and gl_djh=?"));
    h.fields({ { "ckName", "ck_name" }, { "jhDate", "pd_rq" }, { "Note", "pd_note" } });
    h.company();
}

void headKhjh(HeadBuilder& h)
{
    h.company();
    // A loan and its settlement share the slip; it names which one it is.
    const PostingKind* k = postingKindOfNumber(h.docNumber());
    // The name follows from the document number alone. If no kind is found for it, or the kind has
    // no docName, the slip is headed with the word for a loan.
    h.vars.set(QStringLiteral("djName"), k && !k->docName.isEmpty() ? k->docName : QStringLiteral("借货"));
    // The customer's row has a warehouse of its own, hence the alias.
    h.open(QStringLiteral("select a.*,b.ck_name as ckname,c.u_name,d.* from qmv_khjh a,qmv_ckxx b,qmv_user c,"
                          "qmv_khxx d where a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.kh_sn=d.kh_sn and a.gl_djh=?"));
    // The customer's data comes out of the join and not from customer(). So khNote stays unset,
    // and a document whose customer has no master row finds no header row at all.
    h.fields({ { "ckName", "ckname" }, { "jhDate", "jh_rq" }, { "Note", "jh_note" }, { "uName", "u_name" },
        { "khName", "kh_name" }, { "khLxr", "kh_lxr" }, { "khTele", "kh_tele" }, { "khAddress", "kh_address" } });
}

void headSc(HeadBuilder& h)
{
    // Leaves out comLxr and comNote. The row below also joins the department, so a document
    // without a matching qmv_dept row is not found.
    h.company(false);
    h.open(QStringLiteral("select a.*,b.ck_name,c.de_name,d.u_name from qmv_scrkd a,qmv_ckxx b,qmv_dept c,"
                          "qmv_user d where a.ck_sn=b.ck_sn and a.de_sn=c.de_sn and a.u_sn=d.u_sn and a.gl_djh=?"));
    h.fields({ { "ckName", "ck_name" }, { "uName", "u_name" }, { "jhDate", "sc_rq" }, { "deName", "de_name" },
        { "checker", "sc_checker" }, { "chkrq", "sc_chkrq" }, { "Note", "sc_note" } });
}

void headLy(HeadBuilder& h)
{
    // Has the same layout as headSc(), with the ly_ columns of qmv_bmlyd, but sets the full
    // company data.
    h.company();
    h.open(QStringLiteral("select a.*,b.ck_name,c.de_name,d.u_name from qmv_bmlyd a,qmv_ckxx b,qmv_dept c,"
                          "qmv_user d where a.ck_sn=b.ck_sn and a.de_sn=c.de_sn and a.u_sn=d.u_sn and a.gl_djh=?"));
    h.fields({ { "ckName", "ck_name" }, { "uName", "u_name" }, { "jhDate", "ly_rq" }, { "deName", "de_name" },
        { "checker", "ly_checker" }, { "chkrq", "ly_chkrq" }, { "Note", "ly_note" } });
}

struct HeadKind {
    // Compared exactly, upper and lower case included.
    const char* key;
    // Passed on as replaceAll: true where the variables set here take the place of the template's
    // own, false where the template's own stay.
    bool clears;
    // A plain function pointer, so an entry can be a function or a lambda without captures. The
    // split, bundle, loss and overflow entries use such lambdas to fix the prefix.
    void (*build)(HeadBuilder&);
};

// The first match wins, so a second entry with the same key would never be used. The order here is
// the order prinDjHeadKinds() returns.
const HeadKind kHeadKinds[] = {
    { "cgjh", true, headCgjh },
    { "cgth", true, headCgth },
    { "spxs", true, headSpxs },
    { "xsth", true, headXsth },
    { "xshh", true, headXshh },
    { "kcdb", false, headKcdb },
    { "cgd", true, headCgd },
    { "spdd", true, headSpdd },
    { "spcf", false, [](HeadBuilder& h) { headSplitOrBundle(h, QStringLiteral("cf")); } },
    { "spkb", false, [](HeadBuilder& h) { headSplitOrBundle(h, QStringLiteral("kb")); } },
    { "spbs", false, [](HeadBuilder& h) { headLossOrOverflow(h, QStringLiteral("bs")); } },
    { "spby", false, [](HeadBuilder& h) { headLossOrOverflow(h, QStringLiteral("by")); } },
    { "kcpd", false, headKcpd },
    { "khjh", true, headKhjh },
    { "SC", false, headSc },
    { "LY", false, headLy },
};

// The line query of one kind: its statement, whether it is padded to the page
// size (and by which setting) and the text of its log row.
struct LineKind {
    const char* key;
    // Must hold exactly one placeholder, because the number is bound once for it, also when the
    // statement is wrapped for padding.
    const char* sql; // one parameter: the document number
    const char* log;
    // With this set, sql must not end with an order by of its own, since getPrinSpSql() appends
    // one.
    bool ordered = false; // ends with the print order of the settings
    // Goes together with pageSize, which is read as soon as this is set. The select must then
    // return id and gl_djh, because the padded statement joins on the one and prints the other.
    const char* padLines = nullptr; // line table staged for page padding
    const char* pageSize = nullptr; // setting with the lines per page
};

// The purchase and sales line selects without their document condition, shared
// by the plain and the padded statement.
#define KAV_CJ_SELECT                                                                                                  \
    "select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs,c.gc_name,b.hj_name,b.g_zhxs as gzhxs from "           \
    "qmv_jhsp a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.g_sn<>'' and a.gl_djh=?"
// The printed name is the goods name, the line's barcode note and its gift mark.
#define KAV_XS_SELECT                                                                                                  \
    "select a.*,(b.g_name||coalesce(a.g_tmbz,'')||coalesce(a.t_zp,'')) as g_name,b.gg_name,b.color_name,"              \
    "a.ls_taxdj*a.ls_dzl as sj,b.g_bz,b.g_sccs,c.gc_name,b.hj_name,b.dw_name2,b.g_zhxs as gzhxs from "                 \
    "qmv_lsxssp a,qmv_goods b,qmv_goodsclass c where a.ls_dzl>0 and a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and "            \
    "a.gl_djh=?"
// The table has to be a string literal, as the statement is joined from adjacent literals while
// compiling. The same holds for the other macros with parameters.
#define KAV_RETURN_SELECT(table)                                                                                       \
    "select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs,c.gc_name,b.hj_name from " table                       \
    " a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=? order by a.id"
// With p "bs" the line reads a.bs_sl as sl, a.bs_dj as dj and so on. The common aliases give both
// reports the same column names.
#define KAV_LOSS_SELECT(p, table)                                                                                      \
    "select a." p "_sl as sl,a." p "_dj as dj,a." p "_zje as zje,a." p "_note as dnote,a.gl_djh,b.g_name,b.dw_name,"   \
    "b.gg_name,b.color_name,a.g_sn,b.hj_name from " table " a,qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=? "         \
    "order by a.id"
#define KAV_SPLIT_SELECT(table)                                                                                        \
    "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name from " table " a,qmv_goods b,qmv_ckxx c where "    \
    "a.g_sn=b.g_sn and a.ck_sn=c.ck_sn and a.gl_djh=? order by a.id"
// Serves both SC and ST: their lines are read alike, by document number, and the entries differ
// only in key and log text.
#define KAV_SC_SELECT                                                                                                  \
    "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm,b.g_sccs,b.hj_name,b.g_bz,c.gc_name from "          \
    "qmv_scrksp a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=? order by a.id"
// Serves LY and LT in the same way.
#define KAV_LY_SELECT                                                                                                  \
    "select a.*,b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,c.gc_name from qmv_bmlysp a,qmv_goods b,"             \
    "qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=? order by a.id"

// These keys are a set apart from kHeadKinds: a purchase receipt is "cgjh" there and "CJ" here.
// Only khjh, SC and LY stand in both, so a caller has to pass each function its own key.
const LineKind kLineKinds[] = {
    { "CJ", KAV_CJ_SELECT, "打印采购进货单", true, "qmv_jhsp", "cs_cs006" },
    { "CT", KAV_RETURN_SELECT("qmv_thsp"), "打印采购退货单" },
    { "XS", KAV_XS_SELECT, "打印商品销售单", true, "qmv_lsxssp", "cs_cs005" },
    { "XT", KAV_RETURN_SELECT("qmv_xsthsp"), "打印销售退货单" },
    { "XH",
        "select a.*,b.g_name,b.gg_name,b.color_name,b.dw_name,b.g_bz,b.g_sccs,c.gc_name,b.hj_name,b.g_sptm from "
        "qmv_xshhsp a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=? order by "
        "a.id",
        "打印商品换货单" },
    { "CD",
        "select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs,b.hj_name from qmv_cgsp a,qmv_goods b where "
        "a.g_sn=b.g_sn and a.g_sn<>'' and a.gl_djh=?",
        "打印采购订单", true },
    { "XD",
        "select a.*,b.g_name,b.gg_name,b.color_name,a.ls_taxdj*a.ls_dzl as sj,b.g_bz,b.g_sccs,b.hj_name from "
        "qmv_xssp a,qmv_goods b where a.ls_dzl>0 and a.g_sn=b.g_sn and a.gl_djh=?",
        "打印销售订单", true },
    { "DB",
        "select b.*,a.g_name,a.gg_name,a.color_name,a.hj_name from qmv_goods a,qmv_dbsp b where a.g_sn=b.g_sn and "
        "b.gl_djh=? order by b.id",
        "打印库存调拨单" },
    { "BS", KAV_LOSS_SELECT("bs", "qmv_bssp"), "打印商品报损单" },
    { "BY", KAV_LOSS_SELECT("by", "qmv_bysp"), "打印商品报溢单" },
    { "CF", KAV_SPLIT_SELECT("qmv_cfsp"), "打印商品拆分单" },
    { "KB", KAV_SPLIT_SELECT("qmv_kbsp"), "打印商品捆绑单" },
    // Counted minus book quantity; the newest line first.
    { "PD",
        "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.pd_sl-a.kc_sl as cysl,b.g_sptm from qmv_kcpdsp a,"
        "qmv_goods b where a.g_sn=b.g_sn and gl_djh=? order by a.id desc",
        "打印库存盘点单" },
    { "khjh",
        "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from qmv_khjhsp a,qmv_goods b where a.g_sn=b.g_sn and "
        "a.gl_djh=? order by a.id",
        "打印客户借货单" },
    { "SC", KAV_SC_SELECT, "打印生产入库单" },
    { "ST", KAV_SC_SELECT, "打印生产退回单" },
    { "LY", KAV_LY_SELECT, "打印部门领用单" },
    { "LT", KAV_LY_SELECT, "打印部门退回单" },
};

// The print order of purchase and sales lines (cs_dysx): entry order, goods
// code or goods name, on the columns given. Blank padding rows (no goods)
// come first on every engine.
QString orderClause(const Session& s, const char* id, const char* code, const char* name)
{
    // In a padded print sorted by id, the blank rows follow the lines, since they are staged after
    // them; their code and name are null, so the other two orders put them first. Any other
    // setting adds no order by and leaves the order to the database.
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
    // The staged rows belong to the operator, not to the document. Rows of the previous print are
    // removed first, and a padded query has to be run before the same operator stages another
    // document.
    Db& db = s.db();
    const QString op = s.login.a_name;
    db.exec(QStringLiteral("delete from qmv_tempspxf where a_name=?"), { op });
    db.exec(QStringLiteral("delete from qmv_tempspxf2 where a_name=?"), { op });
    // Stages only the ids of the lines; their data is joined in when the print runs. Inserting in
    // id order lets the staging ids follow the order of entry.
    db.exec(QStringLiteral("insert into qmv_tempspxf (rid,a_name) select id,? from %1 where gl_djh=? order by id")
                .arg(lineTable),
        { op, number });
    const int count
        = db.value(QStringLiteral("select count(*) as num from qmv_tempspxf where a_name=?"), { op }).toInt();
    // A negative size leaves the remainder's blanks below zero: no blank rows.
    const int blanks = pageSize == 0 ? 0 : pageSize - count % pageSize;
    // With 7 lines and 5 per page, 7 % 5 = 2, so 3 blanks fill up to 10 rows. With 10 lines, or
    // none, the remainder is 0 and blanks equals pageSize; adding them would only print an empty
    // page.
    if (blanks != pageSize && blanks > 0) {
        for (int i = 0; i < blanks; ++i)
            db.exec(QStringLiteral("insert into qmv_tempspxf (rid,a_name) values (0,?)"), { op });
    }
}

// Takes the array by reference so that its length is deduced. Any table whose entries have a `key`
// works, and the keys come out in table order.
template <class Kind, size_t N> QStringList keysOf(const Kind (&kinds)[N])
{
    QStringList out;
    for (const Kind& k : kinds)
        out << QString::fromUtf8(k.key);
    return out;
}

} // namespace

QStringList prinDjHeadKinds()
{
    return keysOf(kHeadKinds);
}

ReportVariables setPrinDjHead(Session& session, const QString& number, const QString& kind)
{
    for (const HeadKind& k : kHeadKinds) {
        if (kind != QString::fromUtf8(k.key))
            continue;
        HeadBuilder h(session, number);
        h.vars.replaceAll = k.clears;
        k.build(h);
        return h.vars;
    }
    throw std::invalid_argument("setPrinDjHead: unknown kind " + kind.toStdString());
}

QStringList prinSpKinds()
{
    return keysOf(kLineKinds);
}

SqlQuery getPrinSpSql(Session& session, const QString& number, const QString& kind)
{
    const LineKind* k = nullptr;
    for (const LineKind& c : kLineKinds) {
        if (kind == QString::fromUtf8(c.key)) {
            k = &c;
            break;
        }
    }
    // Checked before the transaction starts, so an unknown kind leaves neither staged rows nor a
    // log row.
    if (!k)
        throw std::invalid_argument("getPrinSpSql: unknown kind " + kind.toStdString());

    // Covers the staging and the log row, which are committed together at the end. The line query
    // itself is not run here.
    Transaction tx(session.db());
    SqlQuery q { QString::fromUtf8(k->sql), { number } };
    if (k->ordered)
        q.sql += orderClause(session, "a.id", "a.g_sn", "b.g_name");
    if (k->padLines) {
        const QString size = session.settings.text(QString::fromUtf8(k->pageSize)).trimmed();
        // An empty setting or "0" keeps the plain statement. A text that is no number becomes 0 in
        // toInt(): the lines are then staged without blanks and the print still reads them through
        // the staging table.
        if (!size.isEmpty() && size != QLatin1String("0")) {
            stagePaddedRows(session, QString::fromUtf8(k->padLines), number, size.toInt());
            // Blank rows (rid 0) find no line and print empty; they keep the
            // document's number (the first gl_djh of a row wins), so a page
            // that starts with them still heads with the number.
            q.sql = QStringLiteral("select coalesce(y.gl_djh,?) as gl_djh,y.* from qmv_tempspxf x left join (%1) y "
                                   "on x.rid=y.id where x.a_name=?")
                        .arg(QString::fromUtf8(k->sql))
                + orderClause(session, "x.id", "y.g_sn", "y.g_name");
            // In the order of the placeholders: the number for coalesce(), the number inside the
            // wrapped select, then the operator. The order clause uses x and y because the aliases
            // a and b exist only inside that select.
            q.params = { number, number, session.login.a_name };
        }
    }
    // Each call writes a log row, whether or not the returned query is run, so call this once per
    // print.
    saveLog(session, QString::fromUtf8(k->log));
    tx.commit();
    return q;
}

ReportVariables companyVariables(const CompanyInfo& company)
{
    ReportVariables v;
    // HeadBuilder::company() picks out comLxr and comNote by these names, so they have to be
    // changed in both places.
    v.set(QStringLiteral("comName"), company.c_name);
    v.set(QStringLiteral("comTele"), company.c_tele);
    v.set(QStringLiteral("comLxr"), company.c_lxr);
    v.set(QStringLiteral("comAddress"), company.c_address);
    v.set(QStringLiteral("comNote"), company.c_note);
    return v;
}

} // namespace kav
