// Three copies of the program, each its own process with its own connection,
// work at once on the same few documents and master records: purchase
// receipts and sales bills are written, their lines and headers changed,
// approved, un-approved, deleted and made again under the same numbers, paid
// after approval; a bill of materials gains and loses components, a front-desk
// template gains lines, goods and customers are changed. Each copy follows a
// seeded plan of operations through the program's own routines (those the
// windows call); what happens between the copies is left to the machine.
// Every refusal (the set busy, the record changed, approved, un-approved or
// deleted meanwhile) is a sound outcome.
//
// Afterwards the set must hold together, whatever the interleaving was: every
// approved document equals its postings (stock ledger, stock per warehouse,
// party account, cash journal) and nothing else is posted; no payment stands
// against a document that is pending or gone; no component or template line
// is there twice; every stored figure equals its recomputation. Run on both
// engines.
#include "approval_fixture.h"
#include "child_process.h"
#include "pc_parts.h"
#include "test_data.h"

#include "core/db/db_faults.h"
#include "core/system_settings.h"
#include "frontdesk/mbgl.h"
#include "masterdata/goods/spxxgl_modi.h"
#include "masterdata/kits/bom_editor.h"
#include "masterdata/partners/partner_editor.h"
#include "masterdata/partners/partner_kind.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/line_editor.h"
#include "posting/documents/trade_header_change.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/stock_ledger.h"
#include "purchase/cgjh.h"
#include "sales/spxs.h"
#include "stock/stock_check.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <cmath>
#include <functional>

using namespace kav;

namespace kavtest {
namespace {

const QString kW = QStringLiteral("100001");
const QString kHandler = QStringLiteral("100001");
const QString kSupplier = QStringLiteral("100001");
const QString kTemplateName = QStringLiteral("办公电脑");
// The product whose bill of materials the copies edit, and the goods they
// put into it.
const QString kProduct = QStringLiteral("P");
const QStringList kComponents { "A", "B", "S", "CPU1", "MEM1" };
// Goods the documents trade.
const QStringList kTraded { "A", "B" };
// The template's slots: category and the goods of it.
const QList<QPair<QString, QString>> kSlots { { "1001100", "CPU1" }, { "1001101", "MB1" }, { "1001102", "MEM1" } };

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// One trading kind as the checks read it.
struct TradeTables {
    QString prefix, header, lines, h, l, partyCol;
    double stockSign; // sign of the stock movement against the line's quantity
    double cashSign; // sign of the cash row against the amount paid
    const DocKind& (*kind)();
};

const TradeTables kTrades[] = {
    { "CJ", "qmv_jhd", "qmv_jhsp", "j_", "jh_", "ghs_sn", 1, -1, &purchaseReceiptKind },
    { "XS", "qmv_lsxsd", "qmv_lsxssp", "ls_", "ls_", "kh_sn", -1, 1, &salesBillKind },
};

bool same(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

// The rows of `r` (a key, a stored figure and its recomputation in columns
// `stored` and `recomputed`) whose figures differ, told by `text` (%1 the
// key, %2 stored, %3 recomputed).
QStringList unequal(const Rows& r, const QString& text, int stored = 1, int recomputed = 2)
{
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        if (!same(r.text(i, stored).toDouble(), r.text(i, recomputed).toDouble()))
            out << text.arg(r.text(i, 0), r.text(i, stored), r.text(i, recomputed));
    return out;
}

// ------------------------------------------------------------------ a copy

// One copy of the program working through its plan.
class Copy {
public:
    Copy(Session& s, quint32 seed, QTextStream& out)
        : s_(s)
        , rng_(seed)
        , out_(out)
    { }

    void run(int operations)
    {
        using Op = void (Copy::*)();
        const struct {
            Op op;
            int weight;
        } ops[] = { { &Copy::newDocument, 5 }, { &Copy::remake, 2 }, { &Copy::editLine, 2 }, { &Copy::lineEditor, 2 },
            { &Copy::editHeader, 2 }, { &Copy::changeApproved, 1 }, { &Copy::approve, 5 }, { &Copy::unapprove, 3 },
            { &Copy::deleteDocument, 2 }, { &Copy::deleteLine, 1 }, { &Copy::pay, 3 }, { &Copy::bom, 2 },
            { &Copy::templateLine, 2 }, { &Copy::goodsEdit, 1 }, { &Copy::customerEdit, 2 } };
        int total = 0;
        for (const auto& o : ops)
            total += o.weight;
        for (int i = 0; i < operations; ++i) {
            int pick = int(rng_.bounded(total));
            Op op = ops[0].op;
            for (const auto& o : ops) {
                if (pick < o.weight) {
                    op = o.op;
                    break;
                }
                pick -= o.weight;
            }
            p_ = ScriptedPrompt();
            step_ = i;
            started_ = QDateTime::currentMSecsSinceEpoch();
            try {
                (this->*op)();
            } catch (const DbError& e) {
                say(e.message() == kAccountSetBusy ? QStringLiteral("busy") : QStringLiteral("error ") + e.message());
            } catch (const std::exception& e) {
                say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
            }
        }
    }

private:
    const TradeTables& anyKind() { return kTrades[rng_.bounded(2)]; }
    int pickInt(int from, int to) { return from + int(rng_.bounded(to - from + 1)); }
    // A window stays open a moment between reading and writing; now and
    // then the operator reads it a while.
    void meanwhile() { QThread::msleep(rng_.bounded(5) == 0 ? 50 + rng_.bounded(100) : rng_.bounded(20)); }
    // One line of the copy's log: the step, when it began and ended (so the
    // test can lay the copies' logs side by side), what it did and how.
    void say(const QString& what)
    {
        out_ << "op " << started_ << ' ' << QDateTime::currentMSecsSinceEpoch() << ' ' << step_ << ' '
             << what.simplified() << Qt::endl;
    }
    QString told() const { return p_.log.empty() ? QStringLiteral("-") : p_.last(); }
    // One of the newest documents of the kind in the state, as a list would
    // show it now: the copies keep to the same few.
    QString someDocument(const TradeTables& t, int status)
    {
        const Rows r = s_.db().rows(
            QStringLiteral("select gl_djh from %1 where %2status=? order by id desc limit 3").arg(t.header, t.h),
            { status });
        return r.empty() ? QString() : r.text(int(rng_.bounded(r.size())), 0);
    }
    // One line of one of the newest pending documents of the kind, as the
    // pending tab shows it (no number when there is none).
    struct PendingLine {
        QString djh;
        qint64 id = 0;
        QString goods, party;
    };
    PendingLine somePendingLine(const TradeTables& t)
    {
        const QString djh = someDocument(t, 0);
        const Rows lines = s_.db().rows(
            QStringLiteral("select b.id,b.g_sn,a.%1 from %2 b join %3 a on a.gl_djh=b.gl_djh where b.gl_djh=?")
                .arg(t.partyCol, t.lines, t.header),
            { djh });
        if (lines.empty())
            return {};
        const int i = int(rng_.bounded(lines.size()));
        return { djh, lines.integer(i, "id"), lines.text(i, "g_sn"), lines.text(i, 2) };
    }
    QString party(const TradeTables& t)
    {
        if (t.prefix == QLatin1String("CJ"))
            return kSupplier;
        return rng_.bounded(2) ? QStringLiteral("100001") : s_.db().value("select max(kh_sn) from qmv_khxx");
    }

    void newDocument() { newDocumentOf(anyKind()); }
    // The newest pending document deleted and a new one saved at once: it
    // takes the same number, which other copies' windows still show.
    void remake()
    {
        const TradeTables& t = anyKind();
        const QString djh = s_.db().value(
            QStringLiteral("select gl_djh from %1 where %2status=0 order by gl_djh desc limit 1").arg(t.header, t.h));
        if (djh.isEmpty())
            return;
        const bool done = DocumentService(s_, t.kind()).deletePending(p_, djh);
        say(QStringLiteral("remake: delete %1: %2").arg(djh, done ? QStringLiteral("deleted") : told()));
        p_ = ScriptedPrompt();
        newDocumentOf(t);
    }
    void newDocumentOf(const TradeTables& t)
    {
        DocumentService svc(s_, t.kind());
        const QString party = this->party(t);
        QString djh = svc.newNumber(today());
        const int lines = pickInt(1, 2);
        for (int i = 0; i < lines; ++i) {
            LineEditor e(
                s_, t.kind(), { LineEditMode::New, kTraded[rng_.bounded(kTraded.size())], 0, djh, today(), kW, party });
            e.priceChanged(pickInt(2, 9));
            e.quantityChanged(pickInt(1, 5));
            if (!e.confirm(p_)) {
                say(QStringLiteral("new %1 line refused: %2").arg(t.prefix, told()));
                svc.discardDraft(djh);
                return;
            }
            djh = e.djh();
        }
        DocHeaderInput in;
        in.djh = djh;
        in.date = today();
        in.party = party;
        in.partyName = s_.db().value(QStringLiteral("select %1 from %2 where %3=?")
                                         .arg(t.prefix == QLatin1String("CJ") ? "ghs_name" : "kh_name",
                                             t.prefix == QLatin1String("CJ") ? "qmv_ghsxx" : "qmv_khxx", t.partyCol),
            { party });
        in.warehouse = kW;
        in.handler = kHandler;
        const double due = svc.linesTotal(djh, true);
        in.extra.insert(cgjh_keys::paid, double(pickInt(0, int(due))));
        in.extra.insert(cgjh_keys::jsfs, 1);
        in.extra.insert(cgjh_keys::account, QStringLiteral("现金"));
        meanwhile();
        const auto r = svc.save(p_, in);
        if (r.saved) {
            say(QStringLiteral("new %1 saved %2 due %3").arg(t.prefix, r.djh).arg(due));
        } else {
            say(QStringLiteral("new %1 %2 refused: %3").arg(t.prefix, djh, told()));
            svc.discardDraft(r.djh.isEmpty() ? djh : r.djh);
        }
    }

    void editLine()
    {
        const TradeTables& t = anyKind();
        const PendingLine line = somePendingLine(t);
        if (line.djh.isEmpty())
            return;
        const QString& djh = line.djh;
        const qint64 id = line.id;
        const bool qty = rng_.bounded(2);
        const QString value = QString::number(qty ? pickInt(1, 6) : pickInt(2, 9));
        meanwhile();
        DocumentService svc(s_, t.kind());
        const auto r = svc.setPendingChange(djh, id, qty ? QStringLiteral("sl") : QStringLiteral("dj"), value, &p_);
        say(QStringLiteral("line %1 %2 %3=%4: %5")
                .arg(djh)
                .arg(id)
                .arg(qty ? "sl" : "dj", value,
                    r == DocumentService::PendingEdit::Changed       ? QStringLiteral("changed")
                        : r == DocumentService::PendingEdit::Invalid ? QStringLiteral("invalid, told ") + told()
                                                                     : QStringLiteral("refused, told ") + told()));
    }

    // The line editor of the pending tab: quantity and price of one line.
    void lineEditor()
    {
        const TradeTables& t = anyKind();
        const PendingLine line = somePendingLine(t);
        if (line.djh.isEmpty())
            return;
        const QString& djh = line.djh;
        const qint64 id = line.id;
        LineEditor e(s_, t.kind(), { LineEditMode::PendingModi, line.goods, id, djh, today(), kW, line.party });
        const int qty = pickInt(1, 6), price = pickInt(2, 9);
        e.priceChanged(price);
        e.quantityChanged(qty);
        meanwhile();
        const bool done = e.confirm(p_);
        say(QStringLiteral("line editor %1 %2 %3x%4: %5")
                .arg(djh)
                .arg(id)
                .arg(qty)
                .arg(price)
                .arg(done ? QStringLiteral("written") : told()));
    }

    void changeHeader(bool approved)
    {
        const TradeTables& t = anyKind();
        const QString djh = someDocument(t, approved ? 1 : 0);
        if (djh.isEmpty())
            return;
        TradeHeaderChange change(s_, p_, djh, approved);
        if (!change.found())
            return say(QStringLiteral("header %1 not found").arg(djh));
        TradeHeaderChange::Input in = change.unchanged();
        in.note = QStringLiteral("改%1").arg(step_);
        in.paid = pickInt(0, int(in.due));
        meanwhile();
        const auto r = change.save(in);
        say(QStringLiteral("header %1 %2 paid %3: %4")
                .arg(approved ? "approved" : "pending", djh)
                .arg(in.paid)
                .arg(r.number.isEmpty() ? told() : QStringLiteral("saved ") + r.number));
    }
    void editHeader() { changeHeader(false); }
    void changeApproved() { changeHeader(true); }

    void approve()
    {
        const TradeTables& t = anyKind();
        const QString djh = someDocument(t, 0);
        if (djh.isEmpty())
            return;
        meanwhile();
        const ApproveResult r = DocumentService(s_, t.kind()).approveSelected(p_, djh);
        const char* results[] = { "posted", "already approved", "not found", "refused", "declined" };
        say(QStringLiteral("approve %1: %2%3")
                .arg(djh, QLatin1String(results[int(r)]),
                    r == ApproveResult::Posted ? QString() : QStringLiteral(", told ") + told()));
    }

    void unapprove()
    {
        const TradeTables& t = anyKind();
        const QString djh = someDocument(t, 1);
        if (djh.isEmpty())
            return;
        meanwhile();
        const UnapproveResult r = DocumentService(s_, t.kind()).unapprove(p_, djh);
        say(QStringLiteral("unapprove %1: %2").arg(djh, r == UnapproveResult::Done ? QStringLiteral("done") : told()));
    }

    void deleteDocument()
    {
        const TradeTables& t = anyKind();
        const QString djh = someDocument(t, 0);
        if (djh.isEmpty())
            return;
        meanwhile();
        const bool done = DocumentService(s_, t.kind()).deletePending(p_, djh);
        say(QStringLiteral("delete %1: %2").arg(djh, done ? QStringLiteral("deleted") : told()));
    }

    void deleteLine()
    {
        const TradeTables& t = anyKind();
        const PendingLine line = somePendingLine(t);
        if (line.djh.isEmpty())
            return;
        const QString& djh = line.djh;
        const qint64 id = line.id;
        meanwhile();
        const auto r = DocumentService(s_, t.kind()).deletePendingLine(p_, djh, id);
        say(QStringLiteral("delete line %1 %2: %3")
                .arg(djh)
                .arg(id)
                .arg(r == DocumentService::LineDeleted::Line          ? QStringLiteral("line")
                        : r == DocumentService::LineDeleted::Document ? QStringLiteral("document")
                                                                      : told()));
    }

    void pay()
    {
        const TradeTables& t = anyKind();
        const QString djh = someDocument(t, 1);
        if (djh.isEmpty())
            return;
        DocPayment payment(s_, p_, djh);
        if (!payment.found())
            return say(QStringLiteral("pay %1 not found").arg(djh));
        DocPayment::Input in;
        in.amount = pickInt(1, 5);
        in.handler = kHandler;
        in.account = QStringLiteral("现金");
        meanwhile();
        // The registration is approved with the payment, as a set that
        // approves on saving does.
        s_.settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("True"));
        const DocPayment::Result r = payment.save(in);
        s_.settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
        say(QStringLiteral("pay %1 %2: %3").arg(djh).arg(in.amount).arg(r.saved ? r.number : told()));
    }

    void bom()
    {
        BomEditor editor(s_, p_);
        editor.setProduct(kProduct);
        const Rows rows
            = s_.db().rows(QStringLiteral("select id,pl_gsn from qmv_plxx where g_sn=? order by id"), { kProduct });
        if (!rows.empty() && rng_.bounded(3) == 0) {
            const int i = int(rng_.bounded(rows.size()));
            meanwhile();
            const bool done = editor.deleteComponent(rows.integer(i, "id"));
            return say(QStringLiteral("bom delete %1: %2").arg(rows.text(i, "pl_gsn"), done ? "deleted" : told()));
        }
        const QString goods = kComponents[rng_.bounded(kComponents.size())];
        const ShownRow shown = editor.goodsRow(goods);
        meanwhile();
        const bool done = editor.addAtOnce(shown);
        say(QStringLiteral("bom add %1: %2").arg(goods, done ? QStringLiteral("added") : told()));
    }

    void templateLine()
    {
        const QString djh
            = s_.db().value(QStringLiteral("select gl_djh from qmv_pzmb where mb_name=?"), { kTemplateName });
        TemplateEditor editor(s_, p_, djh);
        if (!editor.open())
            return say(QStringLiteral("template open refused: %1").arg(told()));
        const auto& slot = kSlots[rng_.bounded(kSlots.size())];
        const qint64 id = editor.buffer().addSlot(djh, slot.first);
        editor.buffer().choosePart(id, slot.second);
        editor.buffer().setPrice(id, pickInt(100, 300));
        TemplateManager m(s_, p_);
        const ShownRow shown = TemplateManager::headerRow(s_, djh);
        const TemplateHeader h = m.header(djh);
        meanwhile();
        const bool done = m.modify(shown, h, [&](const QString&) { return editor.save(); });
        say(QStringLiteral("template add %1: %2").arg(slot.second, done ? QStringLiteral("saved") : told()));
    }

    void goodsEdit()
    {
        const QString code = kTraded[rng_.bounded(kTraded.size())];
        SpxxglModi dialog(s_, p_);
        GoodsFields f;
        if (!dialog.load(s_.db().value("select id from qmv_goods where g_sn=?", { code }).toLongLong(), f))
            return say(QStringLiteral("goods %1 gone").arg(code));
        f.sj = pickInt(10, 30);
        f.note = QStringLiteral("改%1").arg(step_);
        meanwhile();
        const bool done = dialog.saveValue(f);
        say(QStringLiteral("goods %1 sj %2: %3").arg(code).arg(f.sj).arg(done ? QStringLiteral("saved") : told()));
    }

    void customerEdit()
    {
        const QString code = s_.db().value("select max(kh_sn) from qmv_khxx");
        PartnerEditor editor(s_, p_, customerKind());
        const PartnerRecord rec = editor.load(code);
        if (rec.id == 0)
            return;
        const bool amount = editor.amountEditable(code);
        PartnerInput in;
        in.name = rec.name;
        in.contact = rec.contact;
        in.phone = QString::number(pickInt(1000, 9999));
        in.address = rec.address;
        in.note = QStringLiteral("改%1").arg(step_);
        in.zone = rec.zone;
        in.amount = amount ? pickInt(50, 150) : rec.balance;
        in.isDefault = rec.isDefault;
        in.forbid = rec.forbid;
        in.typeCode = rec.typeCode;
        in.typeName = rec.typeName;
        meanwhile();
        const bool done = editor.modify(rec, in, amount);
        say(QStringLiteral("customer %1 %2: %3")
                .arg(code, amount ? QStringLiteral("opening %1").arg(in.amount) : QStringLiteral("phone"),
                    done ? QStringLiteral("saved") : told()));
    }

    Session& s_;
    QRandomGenerator rng_;
    QTextStream& out_;
    ScriptedPrompt p_;
    int step_ = 0;
    qint64 started_ = 0;
};

// The settings every copy and the test's own session work with: approval is
// a step of its own, no invoice register, negative stock asked about (and
// allowed: the copies answer Yes to every question).
void soakSettings(Session& s, const QString& op)
{
    loadSystemSettings(s);
    ApprovalTest::useTestSettings(s);
    s.login.a_name = op;
    for (const auto& [k, v] : { std::pair { "cs_shdj", "0" }, { "cs_kp", "False" }, { "cs_xsjgts", "1" },
             { "cs_spck", "0" }, { "cs_zdzk", "0" } })
        s.settings.values.insert(QString::fromLatin1(k), QString::fromLatin1(v));
}

// args: program folder, account set, seed, operator, operations, go file.
int soakCopy(const QStringList& args)
{
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    soakSettings(s, args.value(3));
    QTextStream out(stdout);
    if (!readyAndWait(args.value(5)))
        return 3;
    Copy(s, args.value(2).toUInt(), out).run(args.value(4).toInt());
    out << "finished" << Qt::endl;
    return 0;
}

const bool registered = registerChild(QStringLiteral("soak-copy"), soakCopy);

// ------------------------------------------------------------------ the test

class ThreeCopiesSoak : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        soakSettings(s(), QStringLiteral("admin"));
        addPcParts(s());
        // The goods the copies change stand in a category, as the goods
        // window asks.
        db().exec("update qmv_goods set gc_sn='1001100' where g_sn in ('A','B')");
        stockIn("A", 100, 5);
        stockIn("B", 100, 3);
        // A second customer with an opening receivable, changeable until a
        // document is posted for it.
        PartnerEditor customers(s(), prompt, customerKind());
        PartnerInput c;
        c.name = QStringLiteral("华联商场");
        c.amount = 100;
        ASSERT_FALSE(customers.add(c).isEmpty()) << prompt.last().toStdString();
        BomEditor bom(s(), prompt);
        ASSERT_TRUE(bom.chooseProduct(kProduct)) << prompt.last().toStdString();
        ASSERT_TRUE(bom.addAtOnce(QStringLiteral("A"))) << prompt.last().toStdString();
        TemplateManager templates(s(), prompt);
        ASSERT_FALSE(templates.add({ kTemplateName, QStringLiteral("三人同改"), true, false }).isEmpty());
    }

    // A named check's failures fail the test, shown with the copies'
    // operations on the records they name.
    void verdict(const QString& check, const QStringList& failures)
    {
        if (failures.isEmpty())
            return;
        const QString shown = failures.mid(0, 12).join(QLatin1Char('\n'));
        const QString story = timelineOf(failures);
        ADD_FAILURE() << check.toStdString() << " (" << failures.size() << "):\n"
                      << shown.toStdString() << "\n--- the copies' operations on it, in time order:\n"
                      << story.toStdString();
    }

    // The copies' logs merged in the order their operations began:
    // "start-end copy step what".
    void readLogs(const QStringList& outputs)
    {
        struct Op {
            qint64 start;
            QString line;
        };
        std::vector<Op> ops;
        for (int c = 0; c < outputs.size(); ++c) {
            for (const QString& l : outputs[c].split(QLatin1Char('\n'))) {
                const QStringList f = l.trimmed().split(QLatin1Char(' '));
                if (f.size() < 5 || f[0] != QLatin1String("op"))
                    continue;
                ops.push_back({ f[1].toLongLong(),
                    QStringLiteral("%1-%2 copy %3 step %4: %5")
                        .arg(f[1].right(6), f[2].right(6))
                        .arg(c + 1)
                        .arg(f[3], f.mid(4).join(QLatin1Char(' '))) });
            }
        }
        std::stable_sort(ops.begin(), ops.end(), [](const Op& a, const Op& b) { return a.start < b.start; });
        timeline_.clear();
        for (const Op& o : ops)
            timeline_ << o.line;
    }
    // The operations on the documents a check's failures name; all of them
    // when they name none.
    QString timelineOf(const QStringList& failures) const
    {
        static const QRegularExpression number(QStringLiteral("\\b(CJ|XS|FK|SK)\\d{11}\\b"));
        QSet<QString> named;
        for (const QString& f : failures)
            for (auto m = number.globalMatch(f); m.hasNext();)
                named.insert(m.next().captured(0));
        QStringList out;
        for (const QString& l : timeline_) {
            bool hit = named.isEmpty();
            for (const QString& n : named)
                hit = hit || l.contains(n);
            if (hit)
                out << l;
        }
        return out.join(QLatin1Char('\n'));
    }
    QStringList timeline_;

    // Every approved document equals its postings, and nothing else is posted.
    QStringList postingsOfDocuments();
    // Payments stand only against approved documents, and add up to what each
    // document counts as paid later.
    QStringList payments();
    QStringList duplicateComponents();
    QStringList duplicateTemplateLines();
    // Figures against their recomputation.
    QStringList documentTotals(); // a document's amount due: its lines
    QStringList templateTotals(); // a template's total: its lines
    QStringList stockFigures(); // stock and book stock: the approved documents; goods totals: the warehouses
    QStringList replays(); // running figures of the ledgers: a replay from the start
    QStringList partyBalances(); // a party's balance: its account's rows

    Rows rows(const QString& sql, const Params& params = {}) { return db().rows(sql, params); }
};

QStringList ThreeCopiesSoak::postingsOfDocuments()
{
    QStringList out;
    QSet<QString> approved;
    for (const TradeTables& t : kTrades) {
        const Rows dup
            = rows(QStringLiteral("select gl_djh,count(*) from %1 group by gl_djh having count(*)>1").arg(t.header));
        for (int i = 0; i < dup.size(); ++i)
            out << QStringLiteral("%1 has %2 headers").arg(dup.text(i, 0), dup.text(i, 1));
        const Rows heads = rows(QStringLiteral("select gl_djh,%1status,%1yfje,%1sfje,%2,%1kmmc from %3 order by id")
                                    .arg(t.h, t.partyCol, t.header));
        for (int i = 0; i < heads.size(); ++i) {
            const QString n = heads.text(i, 0);
            const bool posted = heads.text(i, 1) == QLatin1String("1");
            const double due = heads.text(i, 2).toDouble(), paid = heads.text(i, 3).toDouble();
            const QString party = heads.text(i, 4);
            const int ledger = rows("select count(*) from qmv_goodslist where gl_djh=?", { n }).text(0, 0).toInt();
            const Rows account = rows("select k_yfje,k_sfje,k_ghskh from qmv_ysyfk where gl_djh=?", { n });
            const Rows cash = rows("select xj_je,xj_kmmc from qmv_xjyh where gl_djh=?", { n });
            if (!posted) {
                if (ledger || !account.empty() || !cash.empty())
                    out << QStringLiteral("pending %1 has postings: %2 ledger, %3 account, %4 cash rows")
                               .arg(n)
                               .arg(ledger)
                               .arg(account.size())
                               .arg(cash.size());
                continue;
            }
            approved.insert(n);
            // The stock ledger: one row per line, the line's base quantity per goods.
            const int lines
                = rows(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(t.lines), { n }).text(0, 0).toInt();
            if (ledger != lines)
                out << QStringLiteral("%1: %2 lines, %3 ledger rows").arg(n).arg(lines).arg(ledger);
            const Rows perGoods
                = rows(QStringLiteral("select b.g_sn,b.q,coalesce((select sum(gl_sl) from qmv_goodslist g "
                                      "where g.gl_djh=? and g.g_sn=b.g_sn and g.ck_sn=?),0) from "
                                      "(select g_sn,sum(%1zsl) as q from %2 where gl_djh=? group by g_sn) b")
                           .arg(t.l, t.lines),
                    { n, kW, n });
            for (int g = 0; g < perGoods.size(); ++g)
                if (!same(perGoods.text(g, 1).toDouble(), perGoods.text(g, 2).toDouble()))
                    out << QStringLiteral("%1: goods %2 of %3 on the lines, %4 in the ledger")
                               .arg(n, perGoods.text(g, 0))
                               .arg(perGoods.text(g, 1).toDouble())
                               .arg(perGoods.text(g, 2).toDouble());
            // The party account: one row of the amount due and paid.
            if (account.size() != 1 || !same(account.text(0, 0).toDouble(), due)
                || !same(account.text(0, 1).toDouble(), paid) || account.text(0, 2) != party)
                out << QStringLiteral("%1 (due %2, paid %3, party %4): account rows %5")
                           .arg(n)
                           .arg(due)
                           .arg(paid)
                           .arg(party,
                               account.size() == 1
                                   ? account.text(0, 0) + "/" + account.text(0, 1) + "/" + account.text(0, 2)
                                   : QString::number(account.size()));
            // The cash journal: one row of the amount paid.
            if (cash.size() != 1 || !same(cash.text(0, 0).toDouble(), t.cashSign * paid))
                out << QStringLiteral("%1 (paid %2): cash rows %3")
                           .arg(n)
                           .arg(paid)
                           .arg(cash.size() == 1 ? cash.text(0, 0) : QString::number(cash.size()));
        }
    }
    // Payments approved with their registration.
    const Rows regs = rows("select gl_djh from qmv_ysyfk_dj where k_check<>0");
    QSet<QString> registrations;
    for (int i = 0; i < regs.size(); ++i)
        registrations.insert(regs.text(i, 0));
    // Postings of nothing approved (an opening amount is a party's or an
    // account's own row).
    for (const char* table : { "qmv_goodslist", "qmv_ysyfk", "qmv_xjyh" }) {
        const QString opening = QLatin1String(table) == QLatin1String("qmv_ysyfk")
            ? QStringLiteral(" and k_djtxt<>'期初应收款' and k_djtxt<>'期初应付款'")
            : QLatin1String(table) == QLatin1String("qmv_xjyh") ? QStringLiteral(" and xj_dlx<>'期初金额'")
                                                                : QString();
        const Rows all
            = rows(QStringLiteral("select distinct gl_djh from %1 where 1=1%2").arg(QLatin1String(table), opening));
        for (int i = 0; i < all.size(); ++i) {
            const QString n = all.text(i, 0);
            if (!approved.contains(n) && !registrations.contains(n))
                out << QStringLiteral("%1 holds rows of %2, which is not approved: %3")
                           .arg(QLatin1String(table), n,
                               rowsText(db(),
                                   QStringLiteral("select * from %1 where gl_djh=?").arg(QLatin1String(table)), { n }));
        }
    }
    return out;
}

QStringList ThreeCopiesSoak::payments()
{
    QStringList out;
    const Rows regs
        = rows("select gl_djh,gl_djh2,k_sfje,k_ghskh,k_check from qmv_ysyfk_dj where gl_djh2<>'' order by id");
    QMap<QString, double> paidLater;
    for (int i = 0; i < regs.size(); ++i) {
        const QString n = regs.text(i, 0), doc = regs.text(i, 1);
        paidLater[doc] += regs.text(i, 2).toDouble();
        bool found = false;
        for (const TradeTables& t : kTrades) {
            const Rows h = rows(
                QStringLiteral("select %1status,%2 from %3 where gl_djh=?").arg(t.h, t.partyCol, t.header), { doc });
            if (h.empty())
                continue;
            found = true;
            if (h.text(0, 0) != QLatin1String("1"))
                out << QStringLiteral("payment %1 stands against %2, which is pending").arg(n, doc);
            if (h.text(0, 1) != regs.text(i, 3))
                out << QStringLiteral("payment %1 of party %2 stands against %3 of party %4")
                           .arg(n, regs.text(i, 3), doc, h.text(0, 1));
        }
        if (!found)
            out << QStringLiteral("payment %1 stands against %2, which is gone").arg(n, doc);
        if (regs.text(i, 4) == QLatin1String("0"))
            out << QStringLiteral("payment %1 was saved but not approved").arg(n);
    }
    for (const TradeTables& t : kTrades) {
        const Rows heads = rows(QStringLiteral("select gl_djh,%1hkje from %2").arg(t.h, t.header));
        for (int i = 0; i < heads.size(); ++i)
            if (!same(heads.text(i, 1).toDouble(), paidLater.value(heads.text(i, 0))))
                out << QStringLiteral("%1 counts %2 paid later, its payments %3")
                           .arg(heads.text(i, 0))
                           .arg(heads.text(i, 1).toDouble())
                           .arg(paidLater.value(heads.text(i, 0)));
    }
    return out;
}

QStringList ThreeCopiesSoak::duplicateComponents()
{
    QStringList out;
    const Rows dup = rows("select g_sn,pl_gsn,count(*) from qmv_plxx group by g_sn,pl_gsn having count(*)>1");
    for (int i = 0; i < dup.size(); ++i)
        out << QStringLiteral("product %1 holds component %2 %3 times")
                   .arg(dup.text(i, 0), dup.text(i, 1), dup.text(i, 2));
    const Rows orphans = rows("select distinct g_sn from qmv_plxx where g_sn not in (select g_sn from qmv_goods)");
    for (int i = 0; i < orphans.size(); ++i)
        out << QStringLiteral("components of %1, which is gone").arg(orphans.text(i, 0));
    return out;
}

QStringList ThreeCopiesSoak::duplicateTemplateLines()
{
    QStringList out;
    const Rows dup = rows("select gl_djh,mb_order,count(*) from qmv_pzmbnr group by gl_djh,mb_order having count(*)>1");
    for (int i = 0; i < dup.size(); ++i)
        out << QStringLiteral("template %1 holds line %2 %3 times").arg(dup.text(i, 0), dup.text(i, 1), dup.text(i, 2));
    const Rows orphans
        = rows("select distinct gl_djh from qmv_pzmbnr where gl_djh not in (select gl_djh from qmv_pzmb)");
    for (int i = 0; i < orphans.size(); ++i)
        out << QStringLiteral("lines of template %1, which is gone").arg(orphans.text(i, 0));
    return out;
}

QStringList ThreeCopiesSoak::documentTotals()
{
    QStringList out;
    for (const TradeTables& t : kTrades) {
        const Rows r
            = rows(QStringLiteral("select a.gl_djh,a.%1yfje,(select sum(%2zje) from %3 b where b.gl_djh=a.gl_djh) "
                                  "from %4 a")
                       .arg(t.h, t.l, t.lines, t.header));
        out << unequal(r, QStringLiteral("%1 is due %2, its lines come to %3"));
    }
    return out;
}

QStringList ThreeCopiesSoak::templateTotals()
{
    const Rows mb = rows("select a.gl_djh,a.mb_hjje,coalesce((select sum(mb_zje) from qmv_pzmbnr b where "
                         "b.gl_djh=a.gl_djh),0) from qmv_pzmb a where a.gl_djh<>?",
        { TemplateManager::kBuiltIn });
    return unequal(mb, QStringLiteral("template %1 totals %2, its lines %3"));
}

QStringList ThreeCopiesSoak::stockFigures()
{
    QStringList out;
    // Stock per warehouse is what the approved documents moved: the book
    // stock every line, the stock the lines received or delivered (a line not
    // yet received or delivered moves the book only). The goods total is the
    // sum of its warehouses.
    QStringList lines;
    for (const TradeTables& t : kTrades)
        lines << QStringLiteral("select b.g_sn,a.ck_sn,%1*b.%2zsl as q,iif(b.%3<>0,%1*b.%2zsl,0) as m from %4 b "
                                "join %5 a on a.gl_djh=b.gl_djh where a.%6status=1")
                     .arg(t.stockSign)
                     .arg(t.l, t.prefix == QLatin1String("CJ") ? "jh_rksl" : "ls_cksl", t.lines, t.header, t.h);
    const Rows kc
        = rows(QStringLiteral("select k.g_sn||' in warehouse '||k.ck_sn,k.ck_sn,k.kc_sl,k.kc_zsl,coalesce(sum(d.q),0),"
                              "coalesce(sum(d.m),0) from qmv_kcsp k left join (%1) d on d.g_sn=k.g_sn and "
                              "d.ck_sn=k.ck_sn group by k.g_sn,k.ck_sn,k.kc_sl,k.kc_zsl order by k.g_sn,k.ck_sn")
                   .arg(lines.join(QStringLiteral(" union all "))));
    out << unequal(kc, QStringLiteral("book stock of %1 is %2, its approved documents %3"), 3, 4);
    out << unequal(kc, QStringLiteral("stock of %1 is %2, its approved documents %3"), 2, 5);
    const Rows gk = rows("select g.g_sn,g.g_kc,coalesce((select sum(kc_sl) from qmv_kcsp k where k.g_sn=g.g_sn),0) "
                         "from qmv_goods g where g.g_sn<>'00000000'");
    out << unequal(gk, QStringLiteral("goods %1 totals %2, its warehouses %3"));
    ScriptedPrompt quiet;
    StockCheck check(s(), quiet);
    for (const StockCheckRow& r : check.checkRows(QStringLiteral("soak"), QStringLiteral("-1")))
        out << QStringLiteral("stock check: %1 in %2 stock %3, ledger %4")
                   .arg(r.goods, r.warehouse)
                   .arg(r.kc_sl)
                   .arg(r.gl_kc);
    return out;
}

QStringList ThreeCopiesSoak::replays()
{
    QStringList out;
    // The running figures of the ledgers as a replay from the start writes
    // them: replayed inside a transaction that is then rolled back.
    const QString ledgerSql
        = QStringLiteral("select id,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje,gl_zcb from qmv_goodslist order by id");
    const QString stockSql = QStringLiteral("select g_sn,ck_sn,kc_sl,kc_cbj,kc_zcb from qmv_kcsp order by g_sn,ck_sn");
    const QString accountSql = QStringLiteral("select id,k_ljje from qmv_ysyfk order by id");
    const QString partySql = QStringLiteral(
        "select kh_sn,kh_lwje from qmv_khxx union all select ghs_sn,ghs_lwje from qmv_ghsxx order by 1");
    const QString cashSql = QStringLiteral("select id,xj_ljje from qmv_xjyh order by id");
    auto text = [&](const QString& sql) {
        const Rows r = rows(sql);
        QStringList lines;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c)
                cells << QString::number(std::round(r.text(i, c).toDouble() * 100) / 100, 'f', 2);
            cells[0] = r.text(i, 0);
            if (r.columnCount() > 1 && !r.text(i, 1).isEmpty() && sql == stockSql)
                cells[1] = r.text(i, 1);
            lines << cells.join(QLatin1Char('/'));
        }
        return lines;
    };
    const QStringList before[] = { text(ledgerSql), text(stockSql), text(accountSql), text(partySql), text(cashSql) };
    {
        Transaction tx(db());
        const Rows cards = rows("select distinct g_sn,ck_sn from qmv_goodslist");
        for (int i = 0; i < cards.size(); ++i)
            replayStockCard(s(), cards.text(i, 0), cards.text(i, 1), QStringLiteral("1900-01-01"));
        const Rows parties = rows("select distinct k_ghskh,k_type from qmv_ysyfk");
        for (int i = 0; i < parties.size(); ++i)
            recalcYsyfkLjje(s(), parties.text(i, 0), parties.text(i, 1), QStringLiteral("1900-01-01"));
        const Rows accounts = rows("select distinct xj_kmmc from qmv_xjyh");
        for (int i = 0; i < accounts.size(); ++i)
            recalcXjyhLjje(s(), accounts.text(i, 0), QStringLiteral("1900-01-01"));
        const QStringList after[]
            = { text(ledgerSql), text(stockSql), text(accountSql), text(partySql), text(cashSql) };
        const char* what[] = { "stock ledger", "stock", "party account", "party balance", "cash journal" };
        for (int k = 0; k < 5; ++k) {
            for (qsizetype i = 0; i < std::max(before[k].size(), after[k].size()); ++i)
                if (before[k].value(i) != after[k].value(i))
                    out << QStringLiteral("%1 stored %2, replayed %3")
                               .arg(QLatin1String(what[k]), before[k].value(i), after[k].value(i));
        }
        // not committed: the replay leaves the set as it was
    }
    return out;
}

QStringList ThreeCopiesSoak::partyBalances()
{
    QStringList out;
    // A party's balance is its opening amount plus what it owes from its
    // documents less what it paid, whatever order the rows came in.
    const Rows balances
        = rows("select k_ghskh,k_type,sum(k_qcje+k_yfje-k_sfje) from qmv_ysyfk group by k_ghskh,k_type order by 1,2");
    for (int i = 0; i < balances.size(); ++i) {
        const bool customer = balances.text(i, 1) == QLatin1String("kh");
        const double stored = rows(
            customer ? "select kh_lwje from qmv_khxx where kh_sn=?" : "select ghs_lwje from qmv_ghsxx where ghs_sn=?",
            { balances.text(i, 0) })
                                  .text(0, 0)
                                  .toDouble();
        if (!same(stored, balances.text(i, 2).toDouble()))
            out << QStringLiteral("party %1 has balance %2, its account sums to %3")
                       .arg(balances.text(i, 0))
                       .arg(stored)
                       .arg(balances.text(i, 2).toDouble());
    }
    return out;
}

TEST_F(ThreeCopiesSoak, EditsApprovalsDeletesAndPaymentsOnTheSameRecordsLeaveTheSetWhole)
{
    ASSERT_TRUE(registered);
    const QString set = db().isServer() ? db().path() : QStringLiteral("qmv.mdb");
    const QString go = prog.path(QStringLiteral("go"));
    // The plan: seeded, so a run's operations can be repeated (KAV_SOAK_SEED
    // and KAV_SOAK_OPERATIONS try others by hand, KAV_SOAK_SHOW prints what
    // the copies did).
    const quint32 seed
        = qEnvironmentVariableIsSet("KAV_SOAK_SEED") ? qEnvironmentVariable("KAV_SOAK_SEED").toUInt() : 1101;
    const QString operations
        = qEnvironmentVariableIsSet("KAV_SOAK_OPERATIONS") ? qEnvironmentVariable("KAV_SOAK_OPERATIONS") : "60";
    QList<QStringList> copies;
    const QStringList operators { QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五") };
    for (int i = 0; i < 3; ++i)
        copies.push_back({ prog.dir(), set, QString::number(seed + quint32(i) * 1101), operators[i], operations, go });
    const QStringList outputs = runAtOnce(QStringLiteral("soak-copy"), copies, go);
    readLogs(outputs);
    if (qEnvironmentVariableIsSet("KAV_SOAK_SHOW"))
        std::printf("%s\n", qPrintable(timeline_.join(QLatin1Char('\n'))));
    QStringList errors;
    for (int i = 0; i < outputs.size(); ++i) {
        const QStringList lines = outputs[i].split(QLatin1Char('\n'));
        EXPECT_EQ(lines.value(lines.size() - 1).trimmed(), "finished") << "copy " << i + 1 << " did not finish:\n"
                                                                       << outputs[i].toStdString();
        for (const QString& l : lines)
            if (l.contains(QLatin1String(" error ")))
                errors << QStringLiteral("copy %1: %2").arg(i + 1).arg(l.trimmed());
    }
    // The copies did work on the set: a soak of refusals alone proves nothing.
    for (const char* done : { "new CJ saved", "new XS saved", "approve \\S+: posted", "unapprove \\S+: done",
             "pay \\S+ \\d+: (FK|SK)\\d", "bom add \\S+: added", "template add \\S+: saved" })
        EXPECT_TRUE(timeline_.join(QLatin1Char('\n')).contains(QRegularExpression(QString::fromLatin1(done))))
            << "nothing like " << done;
    // A failure that is no refusal: the copy's action broke off.
    verdict(QStringLiteral("no action fails"), errors);
    verdict(QStringLiteral("every approved document equals its postings"), postingsOfDocuments());
    verdict(QStringLiteral("no payment against a pending or deleted document"), payments());
    verdict(QStringLiteral("no duplicate component"), duplicateComponents());
    verdict(QStringLiteral("no duplicate template line"), duplicateTemplateLines());
    verdict(QStringLiteral("a document's amount due equals its lines"), documentTotals());
    verdict(QStringLiteral("a template's total equals its lines"), templateTotals());
    verdict(QStringLiteral("stock equals the approved documents"), stockFigures());
    verdict(QStringLiteral("the ledgers' running figures equal a replay"), replays());
    verdict(QStringLiteral("a party's balance equals its account"), partyBalances());
}

} // namespace
} // namespace kavtest
