#include "forms_test.h"
#include "interrupting_prompt.h"

#include "docui/docframe.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "report/report.h"
#include "report/report_template.h"
#include "sales/forms/xsth.h"
#include "sales/xsth.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// One window whose pending tab lists pending documents of one party: how it
// opens, its kind, the party's "all" text, what entering the tab does to its
// boxes, the question
// of 审核全部, and whether ticking "查询全部…" in its party list searches
// the pending list again; and whether a document without lines leaves
// "修改商品" and "删除商品" enabled.
struct PendingWindow {
    const char* name;
    std::function<kav::TradeDocForm*(kav::Session&, kav::Prompt*)> open;
    const kav::DocKind& (*kind)();
    const char* allText;
    bool entryEmptiesBoxes;
    const char* askApproveAll;
    bool allTickSearches;
    bool lineButtonsWithoutLines;
    // The caption over the pending document's lines, followed by its party's
    // name (nullptr: no label there).
    const char* linesLabel;
};

void PrintTo(const PendingWindow& w, std::ostream* os)
{
    *os << w.name;
}

template <class W> std::function<kav::TradeDocForm*(kav::Session&, kav::Prompt*)> opener()
{
    return [](kav::Session& s, kav::Prompt* p) -> kav::TradeDocForm* { return new W(s, nullptr, p); };
}

const char kAskAll[] = "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）";

const PendingWindow kPendingWindows[] = {
    { "TF_Cgjh", opener<kav::TF_Cgjh>(), kav::purchaseReceiptKind, "全部供货商", true, kAskAll, true, true, "供货商：" },
    { "TF_Cgth", opener<kav::TF_Cgth>(), kav::purchaseReturnKind, "全部供货商", false,
        "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！??", true, true,
        "供货商：" },
    { "TF_Xsth", opener<kav::TF_Xsth>(), kav::salesReturnKind, "全部客户", false, kAskAll, false, false, nullptr },
};

// A pending document of the window's kind, of 2 pieces at 12.00, for the
// party 100001; a second party 100002 without documents.
class PendingTabsTest : public kavtest::FormsTest, public ::testing::WithParamInterface<PendingWindow> {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::Db& db = set.db();
        // Saved documents stay pending.
        db.exec("update qmv_xtcs set cs_shdj=0");
        kav::loadSystemSettings(set.session());
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_kc,g_pjjj,g_jj,g_sj) values "
                "('A','内存条','NCT','个','',100,12,12,15)");
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) values ('A','100001',100,100,12,1200)");
        db.exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_forbid,ck_sn) "
                "values ('100002','华联电子批发','HLDZPF','王经理','0755-8123456','深圳华强北路1号',0,'-1')");
        db.exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,ck_sn,kt_sn) select '100002','海川贸易','HCMY',0,"
                "'-1',kt_sn from qmv_khxx where kh_sn='100001'");
        const kav::DocKind& k = GetParam().kind();
        number = savePending(2);
        ASSERT_FALSE(number.isEmpty()) << prompt.last().toStdString();
        ASSERT_EQ(
            db.value(QStringLiteral("select %1 from %2 where gl_djh=?").arg(k.statusCol, k.headerTable), { number }),
            "0");
        prompt.log.clear();
        w.reset(GetParam().open(set.session(), &prompt));
        w->show();
    }

    // A line of goods A, `qty` pieces at 12.00, under `djh` (a new number
    // when empty); the number it went under.
    QString addLine(const QString& djh, double qty)
    {
        const kav::DocKind& k = GetParam().kind();
        kav::DocumentService svc(set.session(), k);
        kav::DocLineValues v;
        v.goods = QStringLiteral("A");
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = 12;
        v.qty = v.baseQty = qty;
        v.amount = v.total = 12 * qty;
        QList<QPair<QString, QVariant>> cost;
        if (!k.lineCost.isEmpty())
            cost.append({ k.lineCost, 12 });
        if (!k.lineTotalCost.isEmpty())
            cost.append({ k.lineTotalCost, 12 * qty });
        return svc.insertLine(djh.isEmpty() ? svc.newNumber(today()) : djh, today(), v, cost);
    }

    // The name of party `code` of the window's kind.
    QString partyName(const QString& code)
    {
        const kav::PartyTable p = kav::partyTable(GetParam().kind().party);
        return set.db().value(QStringLiteral("select %1 from %2 where %3=?").arg(p.name, p.table, p.code), { code });
    }

    // A pending document of `qty` pieces for the party 100001, saved; its
    // number (empty when refused).
    QString savePending(double qty)
    {
        kav::DocHeaderInput in;
        in.djh = addLine(QString(), qty);
        in.date = today();
        in.party = QStringLiteral("100001");
        in.partyName = partyName(in.party);
        in.warehouse = in.handler = QStringLiteral("100001");
        const auto saved = kav::DocumentService(set.session(), GetParam().kind()).save(prompt, in);
        return saved.saved ? saved.djh : QString();
    }

    QString number;
    std::unique_ptr<kav::TradeDocForm> w;
};

// Entering the pending tab: the boxes emptied or kept as the window has it,
// the search run either way; "全部…" in the party box names no party.
TEST_P(PendingTabsTest, EnteringTheTab)
{
    const PendingWindow& p = GetParam();
    w->tGhsName->setText(QString::fromUtf8("华联"));
    w->tchkKey->setText(QStringLiteral("X"));
    w->cxPage->setCurrentIndex(1);
    if (p.entryEmptiesBoxes) {
        EXPECT_TRUE(w->tGhsName->text().isEmpty());
        EXPECT_TRUE(w->tchkKey->text().isEmpty());
        EXPECT_EQ(w->cxGrid2View->rowCount(), 1);
    } else {
        EXPECT_EQ(w->tGhsName->text(), QString::fromUtf8("华联"));
        EXPECT_EQ(w->tchkKey->text(), QStringLiteral("X"));
        EXPECT_EQ(w->cxGrid2View->rowCount(), 0);
    }
    w->tchkKey->clear();
    w->tGhsName->setText(QString::fromUtf8(p.allText));
    w->btnSearch2Click();
    EXPECT_EQ(w->cxGrid2View->rowCount(), 1);
}

// Over the pending document's lines: the party's caption and name where the
// window has that label, nothing where it has none.
TEST_P(PendingTabsTest, TheLabelOverThePendingLines)
{
    const PendingWindow& p = GetParam();
    w->cxPage->setCurrentIndex(1);
    w->tchkKey->clear();
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    ASSERT_GT(w->cxGrid3View->rowCount(), 0);
    if (p.linesLabel) {
        EXPECT_TRUE(w->lShParty->isVisible());
        EXPECT_EQ(w->lShParty->text(), QString::fromUtf8(p.linesLabel));
        EXPECT_EQ(w->lShPartyName->text(), partyName(QStringLiteral("100001")));
    } else {
        EXPECT_FALSE(w->lShParty->isVisible());
        EXPECT_FALSE(w->lShPartyName->isVisible());
        EXPECT_TRUE(w->lShPartyName->text().isEmpty());
    }
}

// The right button over the pending list opens its menu while the list has
// documents, over a row or below the last one; over an empty list nothing.
TEST_P(PendingTabsTest, ThePendingMenuOpensOverAListWithDocuments)
{
    w->cxPage->setCurrentIndex(1);
    w->tchkKey->clear();
    w->tGhsName->clear();
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    QTableView* view = w->cxGrid2View->view();
    const QPoint below(5, view->viewport()->height() - 5);
    ASSERT_FALSE(view->indexAt(below).isValid());
    // The menu items shown by a right click at `at`, the menu closed again.
    auto menuAt = [&](const QPoint& at) {
        QStringList items;
        QTimer::singleShot(0, [&items] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : m->actions())
                    items << a->text();
                m->close();
            }
        });
        Q_EMIT view->customContextMenuRequested(at);
        QApplication::processEvents();
        return items;
    };
    const QStringList items = menuAt(below);
    EXPECT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.contains(QString::fromUtf8("查看单据(&X)"))) << items.join('|').toStdString();
    EXPECT_EQ(w->cxGrid2View->currentRow(), 0);
    w->tchkKey->setText(QStringLiteral("NOSUCHDOCUMENT"));
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid2View->rowCount(), 0);
    EXPECT_TRUE(menuAt(below).isEmpty());
}

// The right button over the query tab's document list opens its menu below
// the last document too.
TEST_P(PendingTabsTest, TheDocumentListMenuOpensBelowTheLastDocument)
{
    w->cxPage->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    prompt.yes();
    w->btn_CheckClick();
    ASSERT_EQ(w->cxGrid2View->rowCount(), 0) << prompt.last().toStdString();
    w->cxPage->setCurrentIndex(2);
    w->btnSearch1Click();
    ASSERT_EQ(w->cxGrid31View->rowCount(), 1);
    QTableView* view = w->cxGrid31View->view();
    const QPoint below(5, view->viewport()->height() - 5);
    ASSERT_FALSE(view->indexAt(below).isValid());
    QStringList items;
    QTimer::singleShot(0, [&items] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions())
                items << a->text();
            m->close();
        }
    });
    Q_EMIT view->customContextMenuRequested(below);
    QApplication::processEvents();
    EXPECT_TRUE(items.contains(QString::fromUtf8("查看单据(&Y)"))) << items.join('|').toStdString();
}

// 审核全部 asks the window's own question.
TEST_P(PendingTabsTest, ApproveAllAsksItsQuestion)
{
    w->cxPage->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    prompt.no();
    w->btn_CheckClick();
    EXPECT_TRUE(prompt.said(QString::fromUtf8(GetParam().askApproveAll))) << prompt.last().toStdString();
}

// The party list of the pending tab: its button opens it whole with
// "查询全部…" unticked; typing in the box opens it filtered and unticks it;
// a party taken goes into the box and searches; ticking "查询全部…" writes
// the "all" text and closes the list, searching again where the window does.
// The list shows code, name, contact, telephone and address.
TEST_P(PendingTabsTest, ThePartyListOfThePendingTab)
{
    const PendingWindow& p = GetParam();
    w->cxPage->setCurrentIndex(1);
    ASSERT_NE(w->partyList, nullptr);
    ASSERT_NE(w->btnPartyList2, nullptr);
    EXPECT_TRUE(w->btnPartyList2->isVisibleTo(w->cxTab2));
    EXPECT_EQ(w->partyList->chkAll->text(), QStringLiteral("查询") + QString::fromUtf8(p.allText));
    for (const char* type : { "gt_name", "ktname", "z_name" })
        EXPECT_FALSE(w->partyList->grid->isColumnShown(QString::fromUtf8(type))) << type;
    w->partyList->chkAll->setChecked(true);
    w->btnPartyList2->click();
    ASSERT_TRUE(w->partyList->isVisible());
    EXPECT_FALSE(w->partyList->chkAll->isChecked());
    EXPECT_GE(w->partyList->grid->rowCount(), 2);

    w->partyList->chkAll->setChecked(true);
    w->tGhsName->setText(QStringLiteral("100002"));
    emit w->tGhsName->textEdited(w->tGhsName->text());
    ASSERT_TRUE(w->partyList->isVisible());
    EXPECT_FALSE(w->partyList->chkAll->isChecked());
    ASSERT_EQ(w->partyList->grid->rowCount(), 1);
    w->partyList->btnOK->click();
    EXPECT_FALSE(w->partyList->isVisible());
    EXPECT_NE(w->tGhsName->text(), QStringLiteral("100002"));
    EXPECT_EQ(w->cxGrid2View->rowCount(), 0);

    w->btnPartyList2->click();
    w->partyList->chkAll->click();
    EXPECT_FALSE(w->partyList->isVisible());
    EXPECT_EQ(w->tGhsName->text(), QString::fromUtf8(p.allText));
    EXPECT_EQ(w->cxGrid2View->rowCount(), p.allTickSearches ? 1 : 0);
}

// The line buttons under a pending document: with lines all three enabled;
// a document that has lost its lines keeps them enabled where the window
// does so.
TEST_P(PendingTabsTest, LineButtonsOfADocumentWithoutLines)
{
    w->cxPage->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    EXPECT_TRUE(w->btnAdd->isEnabled());
    EXPECT_TRUE(w->btnTab2Modi->isEnabled());
    EXPECT_TRUE(w->btnDele->isEnabled());
    set.db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(GetParam().kind().lineTable), { number });
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(w->cxGrid3View->rowCount(), 0);
    EXPECT_TRUE(w->btnAdd->isEnabled());
    EXPECT_EQ(w->btnTab2Modi->isEnabled(), GetParam().lineButtonsWithoutLines);
    EXPECT_EQ(w->btnDele->isEnabled(), GetParam().lineButtonsWithoutLines);
}

// The pending list's print: every field its template prints is a column of
// the pending list's rows, every figure has a value, and every pending
// document is printed, whatever the grid's filter row leaves.
TEST_P(PendingTabsTest, ThePendingListPrintsEveryPendingDocument)
{
    // A second pending document of the same party.
    const kav::DocKind& k = GetParam().kind();
    ASSERT_FALSE(savePending(1).isEmpty()) << prompt.last().toStdString();
    QDir().mkpath(set.path("report"));
    const QString file = k.pendingTemplate;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/") + file, set.path("report/" + file)));
    w->cxPage->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 2);
    kav::Report* printed = nullptr;
    w->previewHook = [&](kav::Report& r) { printed = &r; };
    w->btn_PrinClick();
    ASSERT_NE(printed, nullptr);
    const kav::GridQuery& q = w->cxGrid2View->model()->query();
    const kav::Rows rows = set.db().rows(q.sql(), q.sqlParams());
    static const QRegularExpression fieldRef(QStringLiteral(R"re((\w+)\."(\w+)")re"));
    QString master;
    for (const kav::Band& b : printed->reportTemplate().bands)
        for (const kav::ReportObject& o : b.objects) {
            const bool figure = o.format.startsWith(QLatin1String("fixed"))
                || o.format.startsWith(QLatin1String("number")) || o.text.contains(QLatin1String("SUM("));
            for (auto m = fieldRef.globalMatch(o.text); m.hasNext();) {
                const auto hit = m.next();
                if (master.isEmpty())
                    master = hit.captured(1);
                const QString f = hit.captured(2);
                ASSERT_GE(rows.columnIndex(f), 0) << file.toStdString() << ": no column " << f.toStdString();
                if (figure) {
                    for (int i = 0; i < rows.size(); ++i) {
                        EXPECT_FALSE(rows.text(i, f).isEmpty()) << file.toStdString() << ": " << f.toStdString();
                    }
                }
            }
        }
    ASSERT_FALSE(master.isEmpty());
    printed->prepare();
    EXPECT_EQ(printed->printedRows(master), 2);
    w->cxGrid2View->setFilterRowVisible(true);
    w->cxGrid2View->setColumnFilterText(QStringLiteral("gl_djh"), number);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    printed = nullptr;
    w->btn_PrinClick();
    ASSERT_NE(printed, nullptr);
    printed->prepare();
    EXPECT_EQ(printed->printedRows(master), 2);
}

// Goods added to a pending document of another party leave the entry tab's
// draft with its own party: the draft is saved under the party its box
// shows.
TEST_P(PendingTabsTest, ADraftKeepsItsPartyAfterGoodsAreAddedToAPendingDocument)
{
    const kav::DocKind& k = GetParam().kind();
    const QString name = partyName(QStringLiteral("100002"));
    w->setParty(QStringLiteral("100002"), name);
    const QString draft = addLine(w->jsn->text(), 1);
    w->jsn->setText(draft);
    w->openGridViewData(draft);
    w->updateBottomJe();
    w->cxPage->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* d) {
        shown = true;
        d->btnCancel->click();
    });
    w->btnAdd->click();
    ASSERT_TRUE(shown);
    w->cxPage->setCurrentIndex(0);
    EXPECT_EQ(w->partyCode(), "100002");
    EXPECT_EQ(w->tparty->text(), name);
    prompt.answers.assign(3, kav::Prompt::Answer::Yes);
    w->btnOK->click();
    EXPECT_EQ(
        set.db().value(QStringLiteral("select count(*) from %1 where gl_djh<>?").arg(k.headerTable), { number }), "1");
    const QString party = kav::partyTable(k.party).code;
    EXPECT_EQ(set.db().value(QStringLiteral("select %1 from %2 where gl_djh<>?").arg(party, k.headerTable), { number }),
        "100002");
}

// Another PC approves the pending document while the operator picks goods
// for it on the pending tab: 确定 says "该单据已审核，不能修改！", copies no
// line into the approved document, and the pending list is read again (the
// document is no longer listed).
TEST_P(PendingTabsTest, ThePickerAddsNothingToADocumentApprovedMeanwhile)
{
    const kav::DocKind& k = GetParam().kind();
    w->cxPage->setCurrentIndex(1);
    ASSERT_EQ(w->cxGrid2View->rowCount(), 1);
    const QString lines = QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k.lineTable);
    const QString linesBefore = set.db().value(lines, { number });
    const QString ledger = QStringLiteral("select count(*) from qmv_goodslist where gl_djh=?");
    QString posted;
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        shown = true;
        // The line editor a single goods item opens stages it as typed there.
        kav::Session& s = set.session();
        p->openEditor = [&s, &k](const kav::LineEditorTarget& t) {
            s.db().exec(QStringLiteral("insert into %1 (g_sn,a_name,ts_dj,ts_sl,ts_zje,ts_dzl) values (?,?,12,3,36,1)")
                            .arg(k.stagingTable),
                { t.goods, s.login.a_name });
            return true;
        };
        ASSERT_GT(p->gridGoods->rowCount(), 0);
        p->gridGoods->setCurrentRow(0);
        p->btnSele->click();
        ASSERT_EQ(p->cxGrid1View->rowCount(), 1);
        // Meanwhile another PC approves the document.
        auto other = kavtest::otherCopy(set.dir(), set.session());
        kav::ScriptedPrompt there;
        ASSERT_EQ(kav::DocumentService(*other, k).approve(there, number), kav::ApproveResult::Posted)
            << there.texts().join('|').toStdString();
        posted = set.db().value(ledger, { number });
        prompt.log.clear();
        p->btnOK->click();
    });
    w->btnAdd->click();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(prompt.texts().contains(kav::DocumentService::kApprovedNoChange)) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(set.db().value(lines, { number }), linesBefore);
    EXPECT_EQ(set.db().value(ledger, { number }), posted);
    // The list read again: the approved document is gone from it, and no
    // lines are shown under it.
    EXPECT_EQ(w->cxGrid2View->rowCount(), 0);
    EXPECT_EQ(w->cxGrid3View->rowCount(), 0);
}

// A quantity typed into a pending line that another PC deleted meanwhile:
// the operator is told the line is gone (it used to be told the typed
// figure was not a valid number), nothing is written, and the lines are
// read again. Windows whose pending lines take typing.
TEST_P(PendingTabsTest, AGridEditOfALineDeletedMeanwhileTellsItGone)
{
    const kav::DocKind& k = GetParam().kind();
    // A second line, so that the document outlives its first.
    kav::GoodsPicker picker(set.session(), k);
    picker.clearStaging();
    set.db().exec(QStringLiteral("insert into %1 (g_sn,a_name,ts_dj,ts_sl,ts_zje,ts_dzl) values ('A',?,12,1,12,1)")
                      .arg(k.stagingTable),
        { set.session().login.a_name });
    kav::PickerTarget target;
    target.pending = true;
    target.djh = number;
    target.warehouse = QStringLiteral("100001");
    target.party = QStringLiteral("100001");
    ASSERT_EQ(picker.confirm(target, &prompt), number);
    w->cxPage->setCurrentIndex(1);
    w->btnSearch2Click();
    const int rows = w->cxGrid3View->rowCount();
    ASSERT_GE(rows, 2);
    const qint64 first = w->cxGrid3View->value(0, QStringLiteral("id")).toLongLong();
    auto other = kavtest::otherCopy(set.dir(), set.session());
    kav::ScriptedPrompt there;
    ASSERT_EQ(kav::DocumentService(*other, k).deletePendingLine(there.yes(), number, first),
        kav::DocumentService::LineDeleted::Line);
    QTableView* view = w->cxGrid3View->view();
    const QModelIndex cell = view->model()->index(0, w->cxGrid3View->model()->columnOf(k.line.qty));
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* box = view->viewport()->findChild<QLineEdit*>();
    if (!box)
        GTEST_SKIP() << "the window's pending lines take no typing";
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8"));
    prompt.log.clear();
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(prompt.texts(), QStringList { kav::DocumentService::kLineGone });
    EXPECT_EQ(set.db().value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k.lineTable), { number }),
        QString::number(rows - 1));
    EXPECT_EQ(w->cxGrid3View->rowCount(), rows - 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, PendingTabsTest, ::testing::ValuesIn(kPendingWindows),
    [](const ::testing::TestParamInfo<PendingWindow>& i) { return std::string(i.param.name); });

// The purchase receipt: entering its pending tab and searching on its query
// tab close the supplier list; a supplier taken for its query tab runs the
// search of the view shown.
class ReceiptPartyListTest : public kavtest::FormsTest { };

TEST_F(ReceiptPartyListTest, TheQueryTabKeepsItsViewAndEnteringThePendingTabClosesTheList)
{
    kav::TF_Cgjh f(set.session(), nullptr, &prompt);
    f.show();
    ASSERT_NE(f.partyList, nullptr);
    ASSERT_NE(f.btnPartyList3, nullptr);
    f.cxPage->setCurrentIndex(1);
    f.btnPartyList2->click();
    ASSERT_TRUE(f.partyList->isVisible());
    f.cxPage->setCurrentIndex(0);
    f.cxPage->setCurrentIndex(1);
    EXPECT_FALSE(f.partyList->isVisible());

    f.cxPage->setCurrentIndex(2);
    f.btnPartyList3->click();
    ASSERT_TRUE(f.partyList->isVisible());
    f.btnSearch1Click();
    EXPECT_FALSE(f.partyList->isVisible());
    f.rHzb->click();
    ASSERT_TRUE(f.btnPartyList3->isVisibleTo(&f));
    f.btnPartyList3->click();
    ASSERT_TRUE(f.partyList->isVisible());
    f.partyList->grid->locate("ghs_sn", "100001");
    f.partyList->btnOK->click();
    EXPECT_FALSE(f.tKhName1->text().isEmpty());
    EXPECT_TRUE(f.rHzb->isChecked());
    EXPECT_TRUE(f.cxGrid33View->isVisible());
}

} // namespace
