// What the shared document window does where the kinds' windows differ:
// the warehouse choice after a new draft, the party box's keys, the barcode
// panel's place and drag, the pending lines' height, the number's caption,
// the activation's time, the pending tab's filter, the entry number after a
// header change and the transfer's amount column.
#include "forms_test.h"
#include "save_dialog_probe.h"

#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_list.h"
#include "app/register_forms.h"
#include "docui/docframe.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "docui/trade_doc_form.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgd.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgd_modi.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/forms/bsby.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock/forms/reminders_form.h"
#include "stock/kcdb_doc.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

class DocFrameDefaults : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_kc,g_pjjj,g_jj,g_sj) values "
                      "('A','内存条','NCT','个','',100,12,12,15)");
        set.db().exec(
            "insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) values ('A','100001',100,100,12,1200)");
    }

    template <class W = kav::DocFrameForm> std::unique_ptr<W> open(const char* form)
    {
        QDialog* d = kav::FormRegistry::instance().create(QString::fromLatin1(form), set.session(), nullptr, &prompt);
        auto* w = dynamic_cast<W*>(d);
        if (!w)
            delete d;
        return std::unique_ptr<W>(w);
    }

    // One piece of goods A at 12.00.
    static kav::DocLineValues onePiece()
    {
        kav::DocLineValues v;
        v.goods = QStringLiteral("A");
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = v.amount = v.total = 12;
        v.qty = v.baseQty = 1;
        return v;
    }

    // That piece under the window's entry number, as a draft left behind.
    void leaveDraftLine(kav::DocFrameForm& f)
    {
        const kav::DocKind& k = f.kind();
        QList<QPair<QString, QVariant>> cost;
        for (const QString& col : { k.lineCost, k.lineTotalCost })
            if (!col.isEmpty())
                cost.append({ col, 12 });
        EXPECT_EQ(f.service().insertLine(f.djh(), today(), onePiece(), cost), f.djh());
    }
};

std::string formName(const char* form)
{
    return std::string(form + 3);
}

// ------------------------------------------------- warehouse after a reset

struct ResetCase {
    const char* form;
    bool enabled; // the warehouse choice after a new draft that shows left lines
    // The new draft's totals and line buttons (修改, 删除, 打印) follow the
    // lines it shows; false: the totals stay 0 and the buttons hidden.
    bool totalled;
    bool lockedByLines = true; // lines not taken through the picker lock it too
};

const ResetCase kResetCases[] = {
    // Only the transfer's picker locks its out-warehouse.
    { "TF_Kcdb", true, false, false },
    { "TF_Bsby", true, false },
    { "TF_Spxs", true, true },
    { "TF_Spdd", true, true },
    { "TF_Xsth", true, false },
    { "TF_Scrk", true, false, false },
    { "TF_Sctk", true, false },
    { "TF_Bmth", true, false },
    // The requisition's set-up ends with the button state of its lines.
    { "TF_Bmly", false, true },
};

class ResetWarehouse : public DocFrameDefaults, public ::testing::WithParamInterface<ResetCase> { };

TEST_P(ResetWarehouse, NewDraftOverLeftLines)
{
    auto f = open(GetParam().form);
    ASSERT_NE(f, nullptr);
    f->show();
    leaveDraftLine(*f);
    f->openGridViewData(f->djh());
    f->updateBottomJe();
    ASSERT_EQ(f->gridLines->rowCount(), 1);
    EXPECT_EQ(f->comCk->isEnabled(), !GetParam().lockedByLines);
    f->FormActivate();
    EXPECT_EQ(f->gridLines->rowCount(), 1);
    EXPECT_EQ(f->comCk->currentText(), f->comCk->itemText(0));
    EXPECT_EQ(f->comCk->isEnabled(), GetParam().enabled);
    const bool totalled = GetParam().totalled;
    EXPECT_EQ(f->btnModi->isVisible(), totalled);
    EXPECT_EQ(f->btnDel->isVisible(), totalled);
    EXPECT_EQ(f->btnPrin->isVisible(), totalled);
    if (auto* t = dynamic_cast<kav::TradeDocForm*>(f.get()))
        EXPECT_EQ(kav::numberBoxText(t->tyfje).toDouble(), totalled ? 12 : 0);
    f->hide();
}

// A new stocktake drops the operator's own lines left under its number and
// starts its totals at 0, also while another operator holds lines under it.
TEST_F(DocFrameDefaults, ANewStocktakeStartsAtZeroBesideAnotherOperatorsLines)
{
    auto f = open<kav::TF_Kcpd>("TF_Kcpd");
    ASSERT_NE(f, nullptr);
    f->show();
    set.db().exec("insert into qmv_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'A',5,3,'other')", { f->djh() });
    f->FormActivate();
    EXPECT_EQ(f->gridLines->rowCount(), 0);
    EXPECT_EQ(f->tkcsl->text().toDouble(), 0);
    EXPECT_EQ(f->tpdsl->text().toDouble(), 0);
    EXPECT_FALSE(f->btnModi->isVisible());
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResetWarehouse, ::testing::ValuesIn(kResetCases),
    [](const ::testing::TestParamInfo<ResetCase>& i) { return formName(i.param.form); });

// ------------------------------------------- a pending document's date

struct PendingDateCase {
    const char* form;
    const kav::DocKind& (*kind)();
};

const PendingDateCase kPendingDateCases[] = {
    { "TF_Spxs", kav::salesBillKind },
    { "TF_Spdd", kav::salesOrderKind },
    { "TF_Xsth", kav::salesReturnKind },
    { "TF_Kcdb", kav::stockTransferKind },
    { "TF_Bmly", kav::requisitionKind },
};

class PendingDate : public DocFrameDefaults, public ::testing::WithParamInterface<PendingDateCase> { };

// 新增商品 and 修改商品 of the pending tab work at the pending document's date
// as stored, its time included: the costs they read are those of that
// moment, not of the current time of that day.
TEST_P(PendingDate, ThePendingPickerAndEditorTakeTheStoredDateAndTime)
{
    const kav::DocKind& k = GetParam().kind();
    set.db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓库','')");
    kav::DocumentService svc(set.session(), k);
    QList<QPair<QString, QVariant>> cost;
    for (const QString& col : { k.lineCost, k.lineTotalCost })
        if (!col.isEmpty())
            cost.append({ col, 12 });
    kav::DocHeaderInput in;
    in.djh = svc.insertLine(svc.newNumber(today()), today(), onePiece(), cost);
    in.date = today();
    in.party = in.warehouse = in.handler = QStringLiteral("100001");
    in.warehouse2 = QStringLiteral("100002");
    const kav::PartyTable party = kav::partyTable(k.party);
    if (!party.table.isEmpty())
        in.partyName = set.db().value(
            QStringLiteral("select %1 from %2 where %3=?").arg(party.name, party.table, party.code), { in.party });
    kav::ScriptedPrompt yes;
    const auto saved = svc.save(yes, in);
    ASSERT_TRUE(saved.saved) << yes.last().toStdString();
    const QString stored = QStringLiteral("2026-11-28 09:00");
    set.db().exec(
        QStringLiteral("update %1 set %2=? where gl_djh=?").arg(k.headerTable, k.dateCol), { stored, saved.djh });

    auto f = open(GetParam().form);
    ASSERT_NE(f, nullptr);
    f->show();
    f->FormActivate();
    f->cxPage->setCurrentIndex(1);
    f->btnSearch2Click();
    ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
    ASSERT_GT(f->cxGrid3View->rowCount(), 0);
    QString picked = QStringLiteral("-");
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        picked = p->target().date;
        p->done(0);
    });
    f->btnAdd->click();
    EXPECT_EQ(picked, stored);
    QString edited = QStringLiteral("-");
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        edited = e->logic().target().date;
        e->done(0);
    });
    f->btnTab2Modi->click();
    EXPECT_EQ(edited, stored);
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PendingDate, ::testing::ValuesIn(kPendingDateCases),
    [](const ::testing::TestParamInfo<PendingDateCase>& i) { return formName(i.param.form); });

// ------------------------------------------------------- party box keys

class PartyBoxKeys : public DocFrameDefaults, public ::testing::WithParamInterface<const char*> { };

// Every key but Esc and F5 opens the party list below the box.
TEST_P(PartyBoxKeys, AnyKeyButEscAndF5OpensTheList)
{
    auto f = open<kav::TradeDocForm>(GetParam());
    ASSERT_NE(f, nullptr);
    f->show();
    const struct {
        Qt::Key key;
        bool opens;
    } keys[] = { { Qt::Key_End, true }, { Qt::Key_Left, true }, { Qt::Key_Return, true }, { Qt::Key_A, true },
        { Qt::Key_F5, false } };
    for (const auto& k : keys) {
        f->partyPanel->hide();
        f->tparty->setFocus();
        QTest::keyClick(f->tparty, k.key);
        EXPECT_EQ(f->partyPanel->isVisible(), k.opens) << k.key;
    }
    f->partyPanel->hide();
    f->gridLines->setFocus();
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Windows, PartyBoxKeys,
    ::testing::Values("TF_Spxs", "TF_Spdd", "TF_Xsth", "TF_Cgjh", "TF_Cgd", "TF_Cgth"),
    [](const ::testing::TestParamInfo<const char*>& i) { return formName(i.param); });

// The customer boxes of the receivable list and of the reminders.
TEST_F(DocFrameDefaults, CustomerNameBoxesOpenTheirPickerOnAnyKey)
{
    kav::AccountDocList list(set.session(), kav::receivableKind(), nullptr, &prompt);
    list.show();
    kav::TF_Kcbj reminders(set.session(), nullptr, &prompt);
    reminders.show();
    const struct {
        const char* name;
        QLineEdit* box;
        QWidget* picker;
    } boxes[] = { { "receivables", list.tParty, list.picker }, { "reminders", reminders.tKhName, reminders.khList } };
    for (const auto& b : boxes) {
        for (Qt::Key key : { Qt::Key_End, Qt::Key_Home, Qt::Key_A }) {
            b.picker->hide();
            b.box->setFocus();
            QTest::keyClick(b.box, key);
            EXPECT_TRUE(b.picker->isVisible()) << b.name << " " << key;
        }
        b.picker->hide();
    }
}

// ----------------------------------------------------------- barcode panel

struct PanelCase {
    const char* form;
    int top; // while the window is at most 650 high
    int gap; // above the entry tab's bottom in a higher window
};

const PanelCase kPanelCases[] = {
    { "TF_Cgjh", 388, 150 },
    { "TF_Xsth", 388, 150 },
    { "TF_Spxs", 388, 150 },
    { "TF_Kcdb", 388, 150 },
    { "TF_Bmly", 380, 160 },
    { "TF_Scrk", 380, 160 },
};

class BarcodePanel : public DocFrameDefaults, public ::testing::WithParamInterface<PanelCase> {
protected:
    static void mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

// A window resized to 600 stays as high as its fields need, which may be
// more than 650.
TEST_P(BarcodePanel, PlacedByTheWindowHeight)
{
    auto f = open(GetParam().form);
    ASSERT_NE(f, nullptr);
    f->show();
    for (int height : { 600, 740 }) {
        f->resize(1000, height);
        QApplication::processEvents();
        const int top = f->height() <= 650 ? GetParam().top : f->cxTab1->height() - GetParam().gap;
        EXPECT_EQ(f->RzPanel_Tm->pos(), QPoint(16, top)) << f->height();
    }
    f->hide();
}

TEST_P(BarcodePanel, DraggedByEitherImage)
{
    auto f = open(GetParam().form);
    ASSERT_NE(f, nullptr);
    f->resize(1000, 600);
    f->show();
    QApplication::processEvents();
    for (const char* name : { "imgTm1", "imgTm2" }) {
        auto* img = f->RzPanel_Tm->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(img, nullptr) << name;
        const QPoint from = f->RzPanel_Tm->pos();
        mouse(img, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton);
        mouse(img, QEvent::MouseMove, QPoint(34, -16), Qt::LeftButton);
        mouse(img, QEvent::MouseButtonRelease, QPoint(34, -16), Qt::NoButton);
        EXPECT_EQ(f->RzPanel_Tm->pos(), from + QPoint(30, -20)) << name;
    }
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, BarcodePanel, ::testing::ValuesIn(kPanelCases),
    [](const ::testing::TestParamInfo<PanelCase>& i) { return formName(i.param.form); });

// ------------------------------------------------------- pending lines panel

class PendingLines : public DocFrameDefaults, public ::testing::WithParamInterface<const char*> { };

// 245 pixels in a window up to 650 high, else half of (height - 260); the
// grid 36 pixels lower than its panel.
TEST_P(PendingLines, HeightByTheWindow)
{
    auto f = open(GetParam());
    ASSERT_NE(f, nullptr);
    f->show();
    f->cxPage->setCurrentIndex(1);
    for (int height : { 600, 740 }) {
        f->resize(1000, height);
        QApplication::processEvents();
        const int panel = f->height() <= 650 ? 245 : (f->height() - 260) / 2;
        EXPECT_EQ(f->pendingLinesPanel->height(), panel) << f->height();
        EXPECT_EQ(f->cxGrid3View->height(), panel - 36) << f->height();
    }
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PendingLines, ::testing::Values("TF_Spxs", "TF_Cgjh", "TF_Kcdb", "TF_Bmly", "TF_Scrk"),
    [](const ::testing::TestParamInfo<const char*>& i) { return formName(i.param); });

// ------------------------------------------------------- query lower panel

struct QueryLinesCase {
    const char* form;
    bool placed; // sized as the pending tab's lines panel
};

class QueryLines : public DocFrameDefaults, public ::testing::WithParamInterface<QueryLinesCase> { };

// The transfer, loss and overflow, stocktake and purchase windows size
// the query tab's lower panel as the pending tab's: 245 pixels in a window
// up to 650 high, else half of (height - 260), its lists 36 pixels lower;
// the others let it share the tab with the list above it.
TEST_P(QueryLines, HeightByTheWindow)
{
    auto f = open(GetParam().form);
    ASSERT_NE(f, nullptr);
    f->show();
    f->cxPage->setCurrentIndex(2);
    auto* panel = f->findChild<QWidget*>(QStringLiteral("queryLinesPanel"));
    EXPECT_NE(panel, nullptr);
    for (QRadioButton* view : { f->rDjb, f->rHzb }) {
        if (!view->isVisible())
            continue;
        view->click();
        kav::DataGrid* lines = view == f->rDjb ? f->cxGrid32View : f->cxGrid34View;
        for (int height : { 600, 740, 900 }) {
            f->resize(1000, height);
            QApplication::processEvents();
            const int h = f->height() <= 650 ? 245 : (f->height() - 260) / 2;
            SCOPED_TRACE(testing::Message() << view->text().toStdString() << " " << f->height());
            if (GetParam().placed)
                EXPECT_EQ(lines->height(), h - 36);
            if (!panel)
                continue;
            EXPECT_TRUE(panel->isVisible());
            if (GetParam().placed)
                EXPECT_EQ(panel->height(), h);
            else
                EXPECT_EQ(panel->maximumHeight(), QWIDGETSIZE_MAX);
        }
    }
    f->rMxb->click();
    if (panel)
        EXPECT_FALSE(panel->isVisible());
    f->hide();
}

const QueryLinesCase kQueryLinesCases[] = {
    { "TF_Kcdb", true },
    { "TF_Bsby", true },
    { "TF_Kcpd", true },
    { "TF_Cgd", true },
    { "TF_Cgjh", true },
    { "TF_Cgth", true },
    { "TF_Spxs", false },
    { "TF_Bmly", false },
};

INSTANTIATE_TEST_SUITE_P(Kinds, QueryLines, ::testing::ValuesIn(kQueryLinesCases),
    [](const ::testing::TestParamInfo<QueryLinesCase>& i) { return formName(i.param.form); });

// ---------------------------------------------------------- number caption

struct NumberCase {
    const char* form;
    const char* caption;
};

const NumberCase kNumberCases[] = {
    { "TF_Cgjh", "单号" },
    { "TF_Spxs", "单号" },
    { "TF_Kcdb", "单号" },
    { "TF_Scrk", "单号" },
    { "TF_Kcpd", "单号：" },
    { "TF_Bmly", "单号：" },
    { "TF_Bmth", "单号：" },
};

class NumberLabel : public DocFrameDefaults, public ::testing::WithParamInterface<NumberCase> { };

// The caption before the number, and the whole number readable in a window
// of a 1024 x 768 screen.
TEST_P(NumberLabel, CaptionAndRoom)
{
    auto f = open(GetParam().form);
    ASSERT_NE(f, nullptr);
    f->resize(1020, 700);
    f->show();
    QApplication::processEvents();
    auto* row = qobject_cast<QHBoxLayout*>(f->cxTab1->layout()->itemAt(0)->layout());
    ASSERT_NE(row, nullptr);
    const int at = row->indexOf(f->jsn);
    ASSERT_GT(at, 0);
    auto* caption = qobject_cast<QLabel*>(row->itemAt(at - 1)->widget());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QString::fromUtf8(GetParam().caption));
    QFont bold = f->jsn->font();
    bold.setBold(true);
    ASSERT_FALSE(f->jsn->text().isEmpty());
    EXPECT_GE(f->jsn->width(), QFontMetrics(bold).horizontalAdvance(f->jsn->text()));
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, NumberLabel, ::testing::ValuesIn(kNumberCases),
    [](const ::testing::TestParamInfo<NumberCase>& i) { return formName(i.param.form); });

// -------------------------------------------------------- activation time

// With cs_cs014 the sales bill's date box shows the time: each activation
// puts the moment's date and time into it.
TEST_F(DocFrameDefaults, ActivationSetsTheTimeOfThatMoment)
{
    set.session().settings.values.insert("cs_cs014", "1");
    auto f = open("TF_Spxs");
    ASSERT_NE(f, nullptr);
    f->show();
    f->dateCg->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0, 1)));
    QDateTime before = QDateTime::currentDateTime();
    before.setTime(QTime(before.time().hour(), before.time().minute(), before.time().second()));
    f->FormActivate();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_GE(f->dateCg->dateTime(), before);
    EXPECT_LE(f->dateCg->dateTime(), after);
    f->hide();
}

// ---------------------------------------------------------- pending filter

struct FilterCase {
    const char* form;
    bool partyAndSort; // the party box and the date-order combo beside the key box
    bool batchPrint; // 连续打印
};

const FilterCase kFilterCases[] = {
    { "TF_Spxs", true, true },
    { "TF_Cgjh", true, true },
    { "TF_Scrk", false, false },
    { "TF_Sctk", false, false },
    { "TF_Kcdb", false, false },
    { "TF_Bsby", false, false },
    { "TF_Kcpd", false, false },
    { "TF_Bmly", false, false },
    { "TF_Bmth", false, false },
};

class PendingFilterBoxes : public DocFrameDefaults, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(PendingFilterBoxes, KeyBoxAndWhatStandsBesideIt)
{
    auto f = open(GetParam().form);
    ASSERT_NE(f, nullptr);
    f->show();
    f->cxPage->setCurrentIndex(1);
    EXPECT_TRUE(f->tchkKey->isVisible());
    for (QWidget* w : { static_cast<QWidget*>(f->tGhsName), static_cast<QWidget*>(f->lGhsName),
             static_cast<QWidget*>(f->comSort), static_cast<QWidget*>(f->lComSort) })
        EXPECT_EQ(w->isVisible(), GetParam().partyAndSort) << w->metaObject()->className();
    EXPECT_EQ(f->btn_Lxdy->isVisible(), GetParam().batchPrint);
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PendingFilterBoxes, ::testing::ValuesIn(kFilterCases),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return formName(i.param.form); });

// ------------------------------------------ entry number after a header change

// A header change of a pending document refreshes the window only when it
// was saved: the pending list is searched again and the entry tab takes a
// fresh number. 退出 leaves both as they were.
class HeaderChangeRefresh : public DocFrameDefaults, public ::testing::WithParamInterface<const char*> { };

TEST_P(HeaderChangeRefresh, OnlyAfterASave)
{
    set.db().exec("update qmv_xtcs set cs_shdj=0");
    kav::loadSystemSettings(set.session());
    set.session().settings.canModiDjRq = true;
    set.db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓库','')");
    set.db().exec(
        "insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) values ('A','100002',100,100,12,1200)");
    for (bool save : { false, true }) {
        SCOPED_TRACE(save ? "保存" : "退出");
        auto f = open(GetParam());
        ASSERT_NE(f, nullptr);
        f->show();
        // The loss and overflow window refreshes its entry tab once a kind is
        // chosen (without one it stays as it is).
        if (auto* bsby = dynamic_cast<kav::TF_Bsby*>(f.get())) {
            bsby->comDjlx->setCurrentIndex(0);
            bsby->comDjlxChange();
        }
        const kav::DocKind& k = f->kind();
        const kav::PartyTable party = kav::partyTable(k.party);
        // A pending document of one piece saved under `number`.
        const auto savePending = [&](const QString& number) {
            QList<QPair<QString, QVariant>> cost;
            for (const QString& col : { k.lineCost, k.lineTotalCost })
                if (!col.isEmpty())
                    cost.append({ col, 12 });
            f->service().insertLine(number, today(), onePiece(), cost);
            kav::DocHeaderInput in;
            in.djh = number;
            in.date = today();
            if (!party.table.isEmpty()) {
                in.party = set.db().value(QStringLiteral("select min(%1) from %2").arg(party.code, party.table));
                in.partyName = set.db().value(
                    QStringLiteral("select %1 from %2 where %3=?").arg(party.name, party.table, party.code),
                    { in.party });
            }
            in.warehouse = QStringLiteral("100001");
            in.warehouse2 = QStringLiteral("100002");
            in.handler = QStringLiteral("100001");
            in.handlerName = set.db().value("select u_name from qmv_user where u_sn='100001'");
            const auto r = f->service().save(prompt, in);
            EXPECT_TRUE(r.saved) << prompt.last().toStdString();
            return r.djh;
        };
        const QString doc = savePending(f->djh());
        f->cxPage->setCurrentIndex(1);
        f->btnSearch2Click();
        ASSERT_TRUE(f->cxGrid2View->locate(QStringLiteral("gl_djh"), doc));
        const int listed = f->cxGrid2View->rowCount();
        const QString shown = f->djh();
        onModal<QDialog>([&, save](QDialog* d) {
            // Another document is saved while the dialog is open.
            savePending(f->service().newNumber(today()));
            if (save)
                QTest::keyClick(d, Qt::Key_F5);
            if (d->isVisible())
                d->reject();
        });
        f->btn_Date->click();
        EXPECT_EQ(f->cxGrid2View->rowCount(), save ? listed + 1 : listed);
        EXPECT_EQ(f->djh() == shown, !save) << f->djh().toStdString();
        f->cxPage->setCurrentIndex(0);
        f->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeaderChangeRefresh,
    ::testing::Values("TF_Cgjh", "TF_Cgth", "TF_Cgd", "TF_Spxs", "TF_Xsth", "TF_Spdd", "TF_Kcdb", "TF_Bsby", "TF_Kcpd",
        "TF_Bmly", "TF_Scrk", "TF_Sctk"),
    [](const ::testing::TestParamInfo<const char*>& i) { return formName(i.param); });

// ------------------------------------------------------ transfer amounts

struct TransferCase {
    const char* setting; // cs_dbdj
    bool cost, sale; // canSeeCbj, canSeeXsj
    bool price, salePrice, total; // 单价, 售价, 总金额 shown
};

const TransferCase kTransferCases[] = {
    { "1", false, false, false, false, true },
    { "1", false, true, false, true, true },
    { "1", true, false, false, false, true },
    { "0", false, true, false, false, false },
    { "0", true, false, true, false, true },
    { "2", true, true, true, false, true },
};

class TransferColumns : public DocFrameDefaults, public ::testing::WithParamInterface<TransferCase> { };

TEST_P(TransferColumns, ByThePriceSettingAndTheRights)
{
    const TransferCase& c = GetParam();
    set.db().exec(QStringLiteral("update qmv_xtcs set cs_dbdj=%1").arg(QString::fromLatin1(c.setting)));
    kav::loadSystemSettings(set.session());
    set.session().settings.canSeeCbj = c.cost;
    set.session().settings.canSeeXsj = c.sale;
    kav::TF_Kcdb f(set.session(), nullptr, &prompt);
    for (kav::DataGrid* g : { f.gridLines, f.cxGrid3View, f.cxGrid5View }) {
        EXPECT_EQ(g->isColumnShown("db_dj"), c.price) << g->objectName().toStdString();
        EXPECT_EQ(g->isColumnShown("db_sj"), c.salePrice) << g->objectName().toStdString();
        EXPECT_EQ(g->isColumnShown("db_zje"), c.total) << g->objectName().toStdString();
    }
    EXPECT_EQ(f.cxGrid33View->isColumnShown("zje"), c.total);
}

INSTANTIATE_TEST_SUITE_P(Settings, TransferColumns, ::testing::ValuesIn(kTransferCases));

// The colour columns with the colour setting off: the returns' line grids
// and query views, the loss's document lines and summary, the stocktake's
// entry and pending lines and the sales order's detail view show them, the
// receipt's and the sales order's other grids follow the setting.
TEST_F(DocFrameDefaults, TheColourColumnsWithTheSettingOff)
{
    set.session().settings.values.insert("cs_cs026", "0");
    using Grid = kav::DataGrid* kav::DocFrameForm::*;
    const std::vector<Grid> trade = { &kav::DocFrameForm::gridLines, &kav::DocFrameForm::cxGrid3View,
        &kav::DocFrameForm::cxGrid32View, &kav::DocFrameForm::cxGrid33View, &kav::DocFrameForm::cxGrid34View,
        &kav::DocFrameForm::cxGrid5View };
    const struct {
        const char* form;
        std::vector<Grid> grids;
        bool shown;
    } cases[] = { { "TF_Cgth", trade, true }, { "TF_Xsth", trade, true },
        { "TF_Bsby",
            { &kav::DocFrameForm::cxGrid3View, &kav::DocFrameForm::cxGrid32View, &kav::DocFrameForm::cxGrid33View },
            true },
        { "TF_Kcpd", { &kav::DocFrameForm::gridLines, &kav::DocFrameForm::cxGrid3View }, true },
        { "TF_Spdd", { &kav::DocFrameForm::cxGrid5View }, true },
        { "TF_Spdd", { &kav::DocFrameForm::gridLines, &kav::DocFrameForm::cxGrid3View }, false },
        { "TF_Cgjh", trade, false } };
    for (const auto& c : cases) {
        auto f = open(c.form);
        ASSERT_TRUE(f) << c.form;
        for (Grid g : c.grids)
            EXPECT_EQ(((*f).*g)->isColumnShown("color_name"), c.shown)
                << c.form << " " << ((*f).*g)->objectName().toStdString();
    }
}

// The save button stays on while the save's checks refuse it or its
// questions are answered No: it goes off only once the save goes ahead.
TEST_F(DocFrameDefaults, TheSaveButtonStaysOnThroughRefusalsAndQuestions)
{
    struct Probe : kav::ScriptedPrompt {
        std::function<bool()> enabled;
        QList<bool> seen;
        void warn(const QString& text) override
        {
            seen << enabled();
            ScriptedPrompt::warn(text);
        }
        bool ask(const QString& text) override
        {
            seen << enabled();
            return ScriptedPrompt::ask(text);
        }
    };
    for (const char* form : { "TF_Spxs", "TF_Cgjh", "TF_Xsth", "TF_Kcdb", "TF_Bsby" }) {
        Probe probe;
        probe.defaultAnswer = kav::Prompt::Answer::No;
        std::unique_ptr<kav::DocFrameForm> f(dynamic_cast<kav::DocFrameForm*>(
            kav::FormRegistry::instance().create(QString::fromLatin1(form), set.session(), nullptr, &probe)));
        ASSERT_TRUE(f) << form;
        probe.enabled = [&f] { return f->btnOK->isEnabled(); };
        f->show();
        f->btnOK->click(); // no lines
        leaveDraftLine(*f);
        f->btnOK->click(); // its header checks or the save question
        EXPECT_GE(probe.seen.size(), 2) << form;
        EXPECT_FALSE(probe.seen.contains(false)) << form << " " << probe.texts().join('|').toStdString();
        EXPECT_TRUE(f->btnOK->isEnabled()) << form;
        f->service().discardDraft(f->djh());
        f->hide();
    }
}

// The purchase windows' summary shows its amount as their ledger rows do: by
// the tax setting, for an operator who may see costs.
TEST_F(DocFrameDefaults, ThePurchaseSummaryAmountFollowsTheTaxSetting)
{
    set.session().settings.canSeeCbj = true;
    const struct {
        const char* form;
        const char* tax; // cs_hs
        bool shown;
    } cases[] = { { "TF_Cgjh", "0", false }, { "TF_Cgjh", "1", true }, { "TF_Cgth", "0", false },
        { "TF_Cgth", "1", true } };
    for (const auto& c : cases) {
        set.session().settings.values.insert("cs_hs", QString::fromLatin1(c.tax));
        auto f = open(c.form);
        ASSERT_TRUE(f) << c.form;
        EXPECT_EQ(f->cxGrid33View->isColumnShown("je"), c.shown) << c.form << " " << c.tax;
        EXPECT_EQ(f->cxGrid32View->isColumnShown("gl_je"), c.shown) << c.form << " " << c.tax;
    }
}

} // namespace

namespace {

// Coming back to the query tab: the sales return keeps the view chosen, the
// purchase return starts on the document table again.
TEST_F(DocFrameDefaults, TheQueryViewOnComingBackToTheTab)
{
    const struct {
        const char* form;
        bool keepsView;
    } cases[] = { { "TF_Xsth", true }, { "TF_Cgth", false } };
    for (const auto& c : cases) {
        auto f = open(c.form);
        ASSERT_TRUE(f) << c.form;
        f->show();
        f->cxPage->setCurrentIndex(2);
        f->rHzb->click();
        ASSERT_TRUE(f->rHzb->isChecked()) << c.form;
        f->cxPage->setCurrentIndex(0);
        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->rHzb->isChecked(), c.keepsView) << c.form;
        EXPECT_EQ(f->rDjb->isChecked(), !c.keepsView) << c.form;
    }
}

} // namespace

namespace {

// The party list of the pending and query tabs: the sales bill closes it on
// every change of tab and with a new draft; the purchase return leaves it.
TEST_F(DocFrameDefaults, ThePartyListOnAChangeOfTabAndANewDraft)
{
    const struct {
        const char* form;
        bool closes;
    } cases[] = { { "TF_Spxs", true }, { "TF_Cgth", false } };
    for (const auto& c : cases) {
        auto f = open<kav::TradeDocForm>(c.form);
        ASSERT_TRUE(f) << c.form;
        f->show();
        for (const auto& [tab, button] :
            { std::pair { 1, f->btnPartyList2 }, std::pair { 2, f->btnPartyList3 } }) {
            f->cxPage->setCurrentIndex(tab);
            button->click();
            ASSERT_FALSE(f->partyList->isHidden()) << c.form << " " << tab;
            f->cxPage->setCurrentIndex(0);
            f->cxPage->setCurrentIndex(tab);
            EXPECT_EQ(f->partyList->isHidden(), c.closes) << c.form << " " << tab;
        }
        f->cxPage->setCurrentIndex(1);
        f->btnPartyList2->click();
        ASSERT_FALSE(f->partyList->isHidden()) << c.form;
        f->initTab();
        EXPECT_EQ(f->partyList->isHidden(), c.closes) << c.form << " new draft";
    }
}

} // namespace

namespace {

// The document date box of every document window is 140 pixels wide.
TEST_F(DocFrameDefaults, TheDateBoxIs140PixelsWide)
{
    for (const char* form : { "TF_Spxs", "TF_Xsth", "TF_Cgjh", "TF_Cgth", "TF_Kcdb", "TF_Bsby" }) {
        auto f = open(form);
        ASSERT_TRUE(f) << form;
        f->show();
        EXPECT_EQ(f->dateCg->width(), 140) << form;
    }
}

// ------------------------------------------------------------ window keys

struct KeysCase {
    const char* form;
    bool enterMoves; // Enter in the note box moves the focus on
    bool enterOnLineActs; // Enter on a draft line opens its editor, as a double click does
    const char* f2OnQuery; // F2 on the query tab: "search", "nothing" or "picker"
};

const KeysCase kKeysCases[] = {
    { "TF_Cgjh", false, false, "nothing" },
    { "TF_Cgth", false, false, "nothing" },
    { "TF_Xsth", false, false, "picker" },
    { "TF_Spxs", false, false, "nothing" },
    { "TF_Bsby", false, false, "search" },
    { "TF_Bmly", false, false, "nothing" },
    { "TF_Sctk", false, false, "nothing" },
    { "TF_Kcdb", false, false, "search" },
    { "TF_Spdd", false, false, "search" },
    { "TF_Cgd", false, false, "search" },
};

// The class of the modal dialog that `act` opened (closed again at once),
// empty when it opened none.
std::string modalOpenedBy(const std::function<void()>& act)
{
    std::string opened;
    QTimer::singleShot(0, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = d->metaObject()->className();
            d->reject();
        }
    });
    act();
    QApplication::processEvents();
    return opened;
}

class WindowKeys : public DocFrameDefaults, public ::testing::WithParamInterface<KeysCase> { };

// Enter moves the focus and acts on a line only in the windows whose keys
// say so; F2 on the query tab searches, opens the picker or does nothing.
TEST_P(WindowKeys, EnterAndF2AsTheWindowSays)
{
    const KeysCase& c = GetParam();
    auto f = open(c.form);
    ASSERT_NE(f, nullptr);
    f->show();
    f->tnote->setFocus();
    QTest::keyClick(f->tnote, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget() != f->tnote, c.enterMoves);

    leaveDraftLine(*f);
    f->openGridViewData(f->djh());
    ASSERT_EQ(f->gridLines->rowCount(), 1);
    // On the goods name, a cell no line edits in place.
    QTableView* lines = f->gridLines->view();
    lines->setCurrentIndex(lines->model()->index(0, f->gridLines->model()->columnOf("g_name")));
    lines->setFocus();
    EXPECT_EQ(!modalOpenedBy([&] { QTest::keyClick(lines, Qt::Key_Return); }).empty(), c.enterOnLineActs);

    f->cxPage->setCurrentIndex(2);
    f->tKey3->setFocus();
    const std::string opened = modalOpenedBy([&] { QTest::keyClick(f->tKey3, Qt::Key_F2); });
    const std::string f2 = c.f2OnQuery;
    EXPECT_EQ(opened == "kav::DocPickerDialog", f2 == "picker") << opened;
    if (f2 != "picker") {
        EXPECT_EQ(f->focusWidget() != f->tKey3, f2 == "search");
    }
    f->cxPage->setCurrentIndex(0);
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowKeys, ::testing::ValuesIn(kKeysCases),
    [](const ::testing::TestParamInfo<KeysCase>& i) { return formName(i.param.form); });

// ------------------------------------------------------ the order windows

// The trade windows' handler button shows while the handler combo (and the
// settlement combo, where the window has one) has the focus.
struct HandlerCase {
    const char* form;
    bool settlementCombo; // the window has a settlement combo beside the handler
};

const HandlerCase kHandlerCases[] = { { "TF_Cgd", true }, { "TF_Spdd", true }, { "TF_Cgjh", true },
    { "TF_Cgth", false }, { "TF_Spxs", true }, { "TF_Xsth", false } };

TEST_F(DocFrameDefaults, TheTradeWindowsHandlerButtonShowsWithItsCombos)
{
    for (const HandlerCase& w : kHandlerCases) {
        SCOPED_TRACE(w.form);
        auto f = open<kav::TradeDocForm>(w.form);
        ASSERT_NE(f, nullptr);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QWidget* settlement = f->comJsfs && !f->comJsfs->isHidden() ? f->comJsfs : nullptr;
        EXPECT_EQ(settlement != nullptr, w.settlementCombo);
        const struct {
            const char* box;
            QWidget* focus;
            bool shown;
        } cases[] = { { "note", f->tnote, false }, { "handler", f->comUser, true },
            { "settlement", settlement, true }, { "party", f->tparty, false } };
        for (const auto& c : cases) {
            if (!c.focus)
                continue;
            SCOPED_TRACE(c.box);
            c.focus->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(f->btnUser->isVisibleTo(f.get()), c.shown);
        }
        if (f->partyPanel)
            f->partyPanel->hide();
        f->hide();
    }
}

// The remark-presets button of the purchase receipt and return is hidden
// until the remark is entered; the order never shows it, the sales bill
// only while the remark has the focus.
struct RemarkCase {
    const char* form;
    bool atOpening, inRemark, afterRemark;
};

const RemarkCase kRemarkCases[] = { { "TF_Cgjh", false, true, true }, { "TF_Cgth", false, true, true },
    { "TF_Cgd", false, false, false }, { "TF_Spxs", false, true, false } };

TEST_F(DocFrameDefaults, TheRemarkButtonShowsOnceTheRemarkIsEntered)
{
    for (const RemarkCase& w : kRemarkCases) {
        SCOPED_TRACE(w.form);
        auto f = open<kav::TradeDocForm>(w.form);
        ASSERT_NE(f, nullptr);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->comUser->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->btnDjbz->isVisibleTo(f.get()), w.atOpening);
        f->tnote->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->btnDjbz->isVisibleTo(f.get()), w.inRemark);
        f->comUser->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->btnDjbz->isVisibleTo(f.get()), w.afterRemark);
        if (f->partyPanel)
            f->partyPanel->hide();
        f->hide();
    }
}

// F9 adds new goods from every tab of the windows that add new goods; the
// others open nothing on it.
struct F9Case {
    const char* form;
    bool addsNewGoods;
};

const F9Case kF9Cases[] = { { "TF_Cgd", true }, { "TF_Cgjh", true }, { "TF_Cgth", false }, { "TF_Spxs", false },
    { "TF_Xsth", false } };

TEST_F(DocFrameDefaults, F9AddsNewGoodsOnEveryTab)
{
    for (const F9Case& w : kF9Cases) {
        SCOPED_TRACE(w.form);
        auto f = open(w.form);
        ASSERT_NE(f, nullptr);
        f->show();
        for (int tab : { 0, 1, 2 }) {
            SCOPED_TRACE(tab);
            f->cxPage->setCurrentIndex(tab);
            f->activateWindow();
            const std::string opened = modalOpenedBy([&] { QTest::keyClick(f.get(), Qt::Key_F9); });
            EXPECT_EQ(!opened.empty(), w.addsNewGoods) << opened;
        }
        f->cxPage->setCurrentIndex(0);
        f->hide();
    }
}

// The cell of the draft line's quantity: a cell that edits in place.
QModelIndex quantityCell(kav::DocFrameForm& f)
{
    QTableView* lines = f.gridLines->view();
    const int col = f.gridLines->model()->columnOf(f.kind().line.qty);
    return lines->model()->index(0, col);
}

// A cell's editor is open in the lines.
bool editsInPlace(QTableView* lines)
{
    const auto editors = lines->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::any_of(editors.begin(), editors.end(), [](QWidget* w) { return w->isVisible(); });
}

// On a draft line's quantity cell, F2 opens the picker and a double click
// the line editor; nothing edits the cell in place, whether or not the cell
// edits in place by typing.
TEST_F(DocFrameDefaults, TheTradeWindowsSeeF2AndTheDoubleClickBeforeTheCell)
{
    for (const char* form : { "TF_Cgd", "TF_Spdd", "TF_Cgjh", "TF_Cgth", "TF_Spxs", "TF_Xsth" }) {
        SCOPED_TRACE(form);
        auto f = open(form);
        ASSERT_NE(f, nullptr);
        f->show();
        leaveDraftLine(*f);
        f->openGridViewData(f->djh());
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        QTableView* lines = f->gridLines->view();
        const QModelIndex cell = quantityCell(*f);
        ASSERT_TRUE(cell.isValid());
        lines->setCurrentIndex(cell);
        lines->setFocus();

        const std::string f2 = modalOpenedBy([&] { QTest::keyClick(lines, Qt::Key_F2); });
        EXPECT_FALSE(f2.empty());
        EXPECT_FALSE(editsInPlace(lines));

        const QPoint at = lines->visualRect(cell).center();
        const std::string dclick = modalOpenedBy([&] {
            QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, at);
        });
        // The line editor, not the picker again.
        EXPECT_FALSE(dclick.empty());
        EXPECT_NE(dclick, f2);
        EXPECT_FALSE(editsInPlace(lines));
        f->hide();
    }
}

// The receipt, order and bill windows edit a line's cells in the grid; the
// returns change their lines only through the picker, the line editor and
// deletion, so no cell of theirs takes typing.
TEST_F(DocFrameDefaults, TheLinesCellsEditInTheGridByWindow)
{
    const struct {
        const char* form;
        bool edits;
    } windows[] = { { "TF_Cgjh", true }, { "TF_Cgd", true }, { "TF_Spxs", true }, { "TF_Spdd", true },
        { "TF_Cgth", false }, { "TF_Xsth", false } };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.form);
        auto f = open(w.form);
        ASSERT_NE(f, nullptr);
        f->show();
        leaveDraftLine(*f);
        f->openGridViewData(f->djh());
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        QAbstractItemModel* m = f->gridLines->view()->model();
        bool any = false;
        for (int c = 0; c < m->columnCount(); ++c)
            any = any || m->flags(m->index(0, c)).testFlag(Qt::ItemIsEditable);
        EXPECT_EQ(any, w.edits);
        EXPECT_EQ(m->flags(quantityCell(*f)).testFlag(Qt::ItemIsEditable), w.edits);
        f->hide();
    }
}

// Enter in the transfer's advanced query moves no focus.
TEST_F(DocFrameDefaults, EnterStaysInTheTransfersAdvancedQuery)
{
    kav::TF_Kcdb_Cx d(set.session(), nullptr, &prompt);
    d.show();
    d.comCkOut->setFocus();
    QTest::keyClick(d.comCkOut, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.comCkOut);
    d.hide();
}

// In the order windows Enter on a row of the party lists chooses nothing;
// F5 chooses.
TEST_F(DocFrameDefaults, EnterChoosesNoPartyInTheOrderWindows)
{
    for (const char* form : { "TF_Cgd", "TF_Spdd" }) {
        SCOPED_TRACE(form);
        auto f = open<kav::TradeDocForm>(form);
        ASSERT_NE(f, nullptr);
        f->show();
        f->tparty->clear();
        struct {
            const char* list;
            int tab;
            std::function<void()> show;
            kav::PartyPanel* panel;
        } const lists[] = { { "entry", 0, [&] { f->btnSeleParty->click(); }, f->partyPanel },
            { "pending", 1, [&] { f->btnPartyList2->click(); }, f->partyList } };
        for (const auto& l : lists) {
            SCOPED_TRACE(l.list);
            f->cxPage->setCurrentIndex(l.tab);
            l.show();
            ASSERT_TRUE(l.panel->isVisible());
            ASSERT_GE(l.panel->grid->rowCount(), 1);
            l.panel->grid->setCurrentRow(0);
            QTableView* rows = l.panel->grid->view();
            rows->setFocus();
            QTest::keyClick(rows, Qt::Key_Return);
            EXPECT_TRUE(l.panel->isVisible());
            QTest::keyClick(rows, Qt::Key_F5);
            EXPECT_FALSE(l.panel->isVisible());
        }
        f->cxPage->setCurrentIndex(0);
        f->hide();
    }
}

// Enter in the barcode box scans and leaves the focus there for the next
// scan, also in a window whose Enter moves the focus elsewhere.
TEST_F(DocFrameDefaults, TheBarcodeBoxKeepsTheFocusAfterAScan)
{
    for (const char* form : { "TF_Kcdb", "TF_Spxs", "TF_Cgjh" }) {
        auto f = open(form);
        ASSERT_NE(f, nullptr) << form;
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        ASSERT_TRUE(f->tSptm->isVisible()) << form;
        f->tSptm->setFocus();
        QTest::keyClicks(f->tSptm, "6900000000");
        QTest::keyClick(f->tSptm, Qt::Key_Return);
        EXPECT_TRUE(prompt.last().contains(QString::fromUtf8("没有找到与该条码匹配的商品"))) << form;
        EXPECT_EQ(QApplication::focusWidget(), f->tSptm) << form;
        f->hide();
    }
}

// The entry tab's "导出…到Excel(&X)" writes the lines grid as it stands, an
// empty draft too: the save dialog opens either way.
TEST_F(DocFrameDefaults, TheEntryLinesExportOpensItsSaveDialogOnAnEmptyDraft)
{
    for (const char* form : { "TF_Cgjh", "TF_Cgd", "TF_Spxs", "TF_Spdd" }) {
        auto f = open(form);
        ASSERT_NE(f, nullptr) << form;
        f->show();
        ASSERT_EQ(f->gridLines->rowCount(), 0) << form;
        EXPECT_TRUE(kavtest::opensFileDialog([&] { f->exportLines(); })) << form;
        f->hide();
    }
}

} // namespace

// ------------------------------------------------- the source number box

// With the source-number setting on, "原始单号：" and its box show in the
// windows whose documents carry the partner's own number (the purchase
// receipt and order, the sales bill and order) and in no other, however
// often the entry tab is set up again.
TEST_F(DocFrameDefaults, TheSourceNumberBoxOnlyInTheWindowsThatHaveIt)
{
    set.session().settings.values.insert("cs_ysdh", "1");
    const struct {
        const char* form;
        bool shown;
    } cases[] = { { "TF_Cgjh", true }, { "TF_Cgd", true }, { "TF_Spxs", true }, { "TF_Spdd", true },
        { "TF_Cgth", false }, { "TF_Xsth", false }, { "TF_Kcdb", false }, { "TF_Bsby", false }, { "TF_Kcpd", false },
        { "TF_Bmly", false }, { "TF_Bmth", false }, { "TF_Scrk", false }, { "TF_Sctk", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        auto f = open(c.form);
        ASSERT_NE(f, nullptr);
        f->show();
        EXPECT_EQ(f->tsn2->isVisibleTo(f.get()), c.shown);
        EXPECT_EQ(f->LSN2->isVisibleTo(f.get()), c.shown);
        f->FormActivate();
        EXPECT_EQ(f->tsn2->isVisibleTo(f.get()), c.shown);
        EXPECT_EQ(f->LSN2->isVisibleTo(f.get()), c.shown);
        f->hide();
    }
}
