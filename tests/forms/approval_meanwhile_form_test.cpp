// 审核 on a window's pending tab while another PC approves or deletes the
// document: the operator reads a question (the approval's own, or the stock
// shortage question after it) and meanwhile the other PC acts. The approval
// writes nothing of its own and says what happened, in the program's words;
// it used to end as "already approved" or "not found" without a word.
#include "interrupting_prompt.h"
#include "stock_form_fixture.h"

#include "docui/docframe.h"
#include "posting/documents/doc_service.h"
#include "posting/kinds/doc_state.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgjh.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spxs.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "stock/forms/kcdb.h"
#include "stock/kcdb_doc.h"

#include <QDate>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTabWidget>

#include <memory>

namespace {

// A document window with a pending tab: how it opens, its kind, and whether
// its approval asks about a stock shortage (a document over the stock, with
// negative stock allowed).
struct ApprovingWindow {
    const char* name;
    std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
    const kav::DocKind& (*kind)();
    bool asksShortage;
    // The party of the kind (empty: none).
    const char* party;
};

void PrintTo(const ApprovingWindow& w, std::ostream* os)
{
    *os << w.name;
}

template <class W> std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> opener()
{
    return [](kav::Session& s, kav::Prompt* p) -> kav::DocFrameForm* { return new W(s, nullptr, p); };
}

const ApprovingWindow kWindows[] = {
    { "TF_Cgjh", opener<kav::TF_Cgjh>(), kav::purchaseReceiptKind, false, "100001" },
    { "TF_Spxs", opener<kav::TF_Spxs>(), kav::salesBillKind, true, "100001" },
    { "TF_Cgd", opener<kav::TF_Cgd>(), kav::purchaseOrderKind, false, "100001" },
    { "TF_Spdd", opener<kav::TF_Spdd>(), kav::salesOrderKind, false, "100001" },
    { "TF_Kcdb", opener<kav::TF_Kcdb>(), kav::stockTransferKind, true, "" },
};

// What the other PC does while the question stands open.
enum class Elsewhere { Approves, Deletes };

struct Case {
    const char* name;
    Elsewhere elsewhere;
    // The question during which the other PC acts: 1 the approval's own,
    // 2 the shortage question after it.
    int question;
    QString told;
};

class ApprovalMeanwhileTest : public kavtest::StockFormTest, public ::testing::WithParamInterface<ApprovingWindow> {
protected:
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    // A pending document of the window's kind: `qty` of goods 10010001 at
    // 150 from or into the main warehouse; its number.
    QString savePending(double qty)
    {
        const kav::DocKind& k = GetParam().kind();
        kav::DocumentService svc(acc.session(), k);
        kav::DocLineValues v;
        v.goods = QStringLiteral("10010001");
        v.unit = QString::fromUtf8("个");
        v.price = v.taxPrice = 150;
        v.qty = v.baseQty = qty;
        v.amount = v.total = 150 * qty;
        QList<QPair<QString, QVariant>> cost;
        if (!k.lineCost.isEmpty())
            cost.append({ k.lineCost, 150 });
        if (!k.lineTotalCost.isEmpty())
            cost.append({ k.lineTotalCost, 150 * qty });
        kav::DocHeaderInput in;
        in.djh = svc.insertLine(svc.newNumber(today()), today(), v, cost);
        in.date = today();
        in.party = QString::fromLatin1(GetParam().party);
        if (!in.party.isEmpty()) {
            const kav::PartyTable t = kav::partyTable(k.party);
            in.partyName = value(QStringLiteral("select %1 from %2 where %3=?").arg(t.name, t.table, t.code), { in.party });
        }
        in.warehouse = in.handler = QStringLiteral("100001");
        in.warehouse2 = QStringLiteral("100002");
        in.extra.insert(QStringLiteral("paid"), 0);
        in.extra.insert(QStringLiteral("jsfs"), 1);
        kav::ScriptedPrompt yes;
        const auto saved = svc.save(yes, in);
        EXPECT_TRUE(saved.saved) << yes.texts().join('|').toStdString();
        return saved.saved ? saved.djh : QString();
    }

    // The window's pending tab showing the one pending document, its
    // approval answered through `p`.
    std::unique_ptr<kav::DocFrameForm> openPending(kav::Prompt* p)
    {
        std::unique_ptr<kav::DocFrameForm> w(GetParam().open(acc.session(), p));
        w->show();
        w->cxPage->setCurrentIndex(1);
        w->btnSearch2Click();
        return w;
    }

    QString value(const QString& sql, const kav::Params& params = {}) { return acc.db().value(sql, params); }
};

TEST_P(ApprovalMeanwhileTest, TheApprovalSaysWhatAnotherPcDidWhileItsQuestionWasOpen)
{
    const kav::DocKind& k = GetParam().kind();
    std::vector<Case> cases {
        { "approved at the approval's question", Elsewhere::Approves, 1, kav::kDocAlreadyApproved },
        { "deleted at the approval's question", Elsewhere::Deletes, 1, kav::kDocGone },
    };
    if (GetParam().asksShortage) {
        // Over the stock: the approval asks about the shortage, the other PC
        // acts while that second question is open.
        cases.push_back({ "approved at the shortage question", Elsewhere::Approves, 2, kav::kDocAlreadyApproved });
        cases.push_back({ "deleted at the shortage question", Elsewhere::Deletes, 2, kav::kDocGone });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acc.session().settings.values.insert(QStringLiteral("cs_kc"), c.question == 2 ? "1" : "0");
        const QString number = savePending(c.question == 2 ? 30 : 2);
        ASSERT_FALSE(number.isEmpty());
        kavtest::InterruptingPrompt p;
        auto w = openPending(&p);
        ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
        ASSERT_EQ(w->cxGrid2View->text(0, QStringLiteral("gl_djh")), number);
        auto other = kavtest::otherCopy(acc.dir(), acc.session());
        QString ledger;
        p.at = c.question;
        p.meanwhile = [&] {
            kav::ScriptedPrompt there;
            kav::DocumentService svc(*other, k);
            if (c.elsewhere == Elsewhere::Approves) {
                ASSERT_EQ(svc.approve(there, number), kav::ApproveResult::Posted) << there.texts().join('|').toStdString();
            } else {
                ASSERT_TRUE(svc.deletePending(there, number)) << there.texts().join('|').toStdString();
            }
            ledger = value("select count(*) from qmv_goodslist where gl_djh=?", { number });
        };
        w->approveSelectedClick();
        EXPECT_FALSE(bool(p.meanwhile)) << "no question " << c.question << ": " << p.texts().join('|').toStdString();
        // Told what happened, after the questions; nothing of its own written.
        EXPECT_EQ(p.log.empty() ? QString() : p.log.back().text, c.told) << p.texts().join('|').toStdString();
        EXPECT_EQ(value("select count(*) from qmv_goodslist where gl_djh=?", { number }), ledger);
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where gl_djh=? and %2=0").arg(k.headerTable, k.statusCol),
                      { number }),
            "0");
        // The list read again: the document is no longer pending.
        EXPECT_EQ(w->cxGrid2View->rowCount(), 0);
    }
}

// A quantity typed into a line of a pending document that another PC deleted
// and saved anew, the new one under the same number (the newest number of
// the day goes to the next document saved): the operator is told the
// document is gone, the new document's lines keep what the other PC saved,
// and the list is read again. Windows whose pending lines take typing.
TEST_P(ApprovalMeanwhileTest, AGridEditOfADocumentDeletedAndSavedAnewUnderItsNumberTellsItGone)
{
    const kav::DocKind& k = GetParam().kind();
    const QString number = savePending(2);
    ASSERT_FALSE(number.isEmpty());
    kavtest::InterruptingPrompt p;
    auto w = openPending(&p);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    ASSERT_GE(w->cxGrid3View->rowCount(), 1);
    auto other = kavtest::otherCopy(acc.dir(), acc.session());
    kav::ScriptedPrompt there;
    ASSERT_TRUE(kav::DocumentService(*other, k).deletePending(there, number)) << there.texts().join('|').toStdString();
    ASSERT_EQ(savePending(3), number);
    const QString lines
        = QStringLiteral("select group_concat(%1) from %2 where gl_djh=?").arg(k.line.qty, k.lineTable);
    const QString before = value(lines, { number });
    QTableView* view = w->cxGrid3View->view();
    const QModelIndex cell = view->model()->index(0, w->cxGrid3View->model()->columnOf(k.line.qty));
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* box = view->viewport()->findChild<QLineEdit*>();
    if (!box)
        GTEST_SKIP() << "the window's pending lines take no typing";
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8"));
    p.clear();
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(p.texts(), QStringList { kav::kDocGone });
    EXPECT_EQ(value(lines, { number }), before);
    // The list read again shows the new document.
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(w->cxGrid2View->value(0, QStringLiteral("id")).toLongLong(),
        value(QStringLiteral("select id from %1 where gl_djh=?").arg(k.headerTable), { number }).toLongLong());
}

INSTANTIATE_TEST_SUITE_P(Windows, ApprovalMeanwhileTest, ::testing::ValuesIn(kWindows),
    [](const ::testing::TestParamInfo<ApprovingWindow>& i) { return std::string(i.param.name); });

} // namespace
