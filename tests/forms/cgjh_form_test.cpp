#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/partners/forms/register_partner_forms.h"
#include "posting/documents/lines_gone.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "purchase/forms/register_purchase_forms.h"
#include "report/report.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_import_dd.h"
#include "screenshots.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"
#include "widgets/report/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

class CgjhFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(acc.session());
        acc.session().settings.values.insert("cs_shdj", "0");
        acc.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_forbid,ck_sn) "
                      "values ('100002','华联电子批发','HLDZPF','王经理','0755-8123456','深圳华强北路1号',0,'-1')");
        const struct {
            const char* sn;
            const char* name;
            const char* modelNo;
            double price;
        } goods[] = { { "10010001", "金士顿内存条8G", "DDR4 3200", 168 },
            { "10010002", "希捷硬盘1TB", "ST1000DM010", 289 }, { "10010003", "罗技无线鼠标", "M185", 59 } };
        for (const auto& g : goods)
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_kc,g_cgpl,g_jy,dw_name,gg_name,"
                          "g_sptm,gc_sn) values (?,?,?,?,?,?,0,0,0,?,?,?,'')",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.price, g.price,
                    g.price, QString::fromUtf8("个"), QString::fromUtf8(g.modelNo),
                    QStringLiteral("69") + QString::fromUtf8(g.sn) });
        // The shipped report templates beside the program.
        QDir().mkpath(acc.path("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), acc.path("report/" + f));
        // The program's own registrations; the main window hands its scripted prompt on.
        kav::registerPurchaseForms();
    }

    // Runs `step` once the next modal window shows.
    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    static void selectRows(kav::DataGrid* g, std::initializer_list<int> rows)
    {
        g->setCurrentRow(*rows.begin());
        auto* sel = g->view()->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The window shows, with one line scanned in.
    static void showWithOneLine(kav::TF_Cgjh& f)
    {
        f.show();
        f.tSptm->setText("6910010003");
        QMetaObject::invokeMethod(f.tSptm, "returnPressed");
        ASSERT_EQ(f.gridLines->rowCount(), 1);
    }

    // An approved purchase order CD2401010001 and an approved sales order
    // XD0001 of today, each of two of goods 10010001, `taken` of them
    // received or delivered; the purchase order carries the remark `note`.
    void approvedOrders(int taken, const QString& note = QStringLiteral(""))
    {
        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        const int done = taken >= 2 ? 1 : 0;
        acc.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,j_qk,j_note,a_name,"
                      "j_jsfs,j_kmmc,gl_djh2) values ('CD2401010001','100002','100001','100001',?,336,0,1,0,?,"
                      "'admin',1,'','')",
            { day + " 09:00", note });
        acc.db().exec(
            "insert into qmv_cgsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_dzl,jh_tax,jh_taxdj,"
            "jh_je,jh_zje,jh_taxje,dw_name,g_sptm,a_name,id2) values ('CD2401010001','10010001',168,2,2,?,?,1,"
            "0,168,336,336,0,'个','','admin',0)",
            { taken, done });
        acc.db().exec(
            "insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
            "ls_qk,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,ls_hkje,ls_th,ls_dhbz) values ('XD0001',"
            "'100001','100001',?,70,70,'100001','','admin',1,0,'admin',?,0,'','',0,0,0,0)",
            { day + " 09:00", day });
        acc.db().exec("insert into qmv_xssp (gl_djh,g_sn,ls_dj,ls_sl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_dzl,"
                      "ls_cksl,dw_name,a_name,id2,ls_dhbz) values ('XD0001','10010001',35,2,70,0,35,0,70,1,?,'个',"
                      "'admin',0,?)",
            { taken, done });
        acc.db().exec("update qmv_cgsp set id2=id");
        acc.db().exec("update qmv_xssp set id2=id");
    }

    // The sales bill or the purchase receipt, shown, with its order import shown over it.
    std::pair<std::unique_ptr<kav::TradeDocForm>, std::unique_ptr<kav::OrderImportDialog>> shownOrderImport(bool sales)
    {
        std::unique_ptr<kav::TradeDocForm> f;
        std::unique_ptr<kav::OrderImportDialog> d;
        if (sales) {
            f.reset(new kav::TF_Spxs(acc.session(), nullptr, &prompt));
            d.reset(new kav::TF_Spxs_ImportDD(acc.session(), f.get(), &prompt));
        } else {
            f.reset(new kav::TF_Cgjh(acc.session(), nullptr, &prompt));
            d.reset(new kav::TF_Cgjh_ImportDD(acc.session(), f.get(), &prompt));
        }
        f->show();
        d->show();
        return { std::move(f), std::move(d) };
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(CgjhFormTest, TheWholeRoadFromTheMainWindowToTheStockFigures)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QString saved;
    onModal<kav::TF_Cgjh>([&](kav::TF_Cgjh* f) {
        EXPECT_EQ(f->cxPage->currentIndex(), 0);
        EXPECT_TRUE(f->jsn->text().startsWith("CJ"));
        // Pick the supplier through the supplier panel.
        f->tghs->setText(QString::fromUtf8("华联"));
        f->showSupplierPanel(f->tghs->text());
        ASSERT_EQ(f->RzPanelGhs->grid->rowCount(), 1);
        f->RzPanelGhs->choose();
        EXPECT_EQ(f->tghs->text(), QString::fromUtf8("华联电子批发"));
        EXPECT_EQ(acc.session().dlg.curGhsSn, "100002");

        // Two goods through the picker: select two rows, add, confirm.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            ASSERT_EQ(p->gridGoods->rowCount(), 3);
            selectRows(p->gridGoods, { 0, 1 });
            p->tsl->setText("5");
            p->btnSele->click();
            EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(kav::numberBoxText(f->tyfje), "2285.00"); // 5 x 168 + 5 x 289
        EXPECT_TRUE(f->btnModi->isVisible());
        // The receipt's warehouse stays free to change with lines on the draft.
        EXPECT_TRUE(f->comCk->isEnabled());

        // Save: the document goes to the pending tab.
        const QString n = f->jsn->text();
        f->tsfje->setText("2285");
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        saved = n;
        EXPECT_EQ(f->gridLines->rowCount(), 0);
        EXPECT_NE(f->jsn->text(), n);

        // Approve it from the pending tab.
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->rowCount(), 2);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);

        // The query tab lists it; a whole-document return needs the document view.
        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 2);
        f->rHzb->click();
        EXPECT_EQ(f->cxGrid33View->rowCount(), 2);
        f->btn_Zdth->click();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("整单退货只能在单据表进行！"));
        f->rDjb->click();
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu1_Btn1"));
    EXPECT_EQ(acc.db().value("select j_status from qmv_jhd where gl_djh=?", { saved }), "1");

    // The goods list shows the new stock.
    kav::TF_Spxxgl list(acc.session(), nullptr, &prompt);
    list.show();
    ASSERT_GE(list.grid->rowCount(), 3);
    ASSERT_TRUE(list.grid->locate("g_sn", "10010001"));
    EXPECT_EQ(list.grid->currentValue("g_kc").toDouble(), 5.0);
    ASSERT_TRUE(list.grid->locate("g_sn", "10010002"));
    EXPECT_EQ(list.grid->currentValue("g_kc").toDouble(), 5.0);
}

// The paying-account panel opens on the paid box for every setting text but
// "0" and "False": an empty setting counts as on.
TEST_F(CgjhFormTest, TheAccountPanelOpensUnlessTheAccountsSettingIsOff)
{
    const struct {
        const char* text;
        bool shown;
    } cases[] = { { "1", true }, { "", true }, { "0", false }, { "False", false } };
    for (const auto& c : cases) {
        acc.session().settings.values.insert("cs_xjyh", QString::fromUtf8(c.text));
        kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
        f.show();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(f.tsfje, &in);
        EXPECT_EQ(f.accountPanel->isVisibleTo(&f), c.shown) << c.text;
    }
}

TEST_F(CgjhFormTest, BarcodeScanAndDraftPreview)
{
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    f.tSptm->setText("6910010003");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_TRUE(f.tSptm->text().isEmpty());
    int previews = 0;
    f.previewHook = [&](kav::Report& r) {
        ++previews;
        EXPECT_GE(r.prepare(), 1);
        EXPECT_TRUE(r.pageTexts(0).join(' ').contains(QString::fromUtf8("罗技无线鼠标")));
    };
    f.printDraft(true);
    EXPECT_EQ(previews, 1);
    // Closing with lines asks; No drops the draft.
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
    EXPECT_EQ(acc.db().value("select count(*) from qmv_jhsp"), "0");
}

// "添加(F8)" of the supplier panel: after the add dialog, saved or not, the
// list is sorted "编号倒序" and reopened.
TEST_F(CgjhFormTest, TheSupplierListIsSortedNewestFirstAfterTheAddDialog)
{
    kav::registerPartnerForms();
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    f.showSupplierPanel(QString());
    ASSERT_NE(f.partyPanel->comSx, nullptr);
    f.partyPanel->comSx->setCurrentIndex(0);
    onModal<QDialog>([](QDialog* d) { d->reject(); });
    f.addPartyClick();
    EXPECT_EQ(f.partyPanel->comSx->currentText(), QString::fromUtf8("编号倒序"));
}

// The draft prints where the operator's print dialog says (here a file);
// a dialog cancelled prints nothing.
TEST_F(CgjhFormTest, TheDraftPrintsOnThePrinterChosenInThePrintDialog)
{
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    f.tSptm->setText("6910010003");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    for (const bool confirmed : { false, true }) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        const QString file = acc.path(confirmed ? "confirmed.pdf" : "cancelled.pdf");
        f.printDialogHook = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return confirmed;
        };
        f.printDraft(false);
        EXPECT_EQ(QFileInfo(file).size() > 0, confirmed);
    }
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// With the quick pick on, only a double click stages the focused row at
// once: Enter in the list adds the whole selection, as the button does.
TEST_F(CgjhFormTest, EnterInTheGoodsListAddsTheSelectionWhateverTheQuickPick)
{
    acc.session().settings.values.insert("cs_tmzdsc", "1");
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        shown = true;
        selectRows(p->gridGoods, { 0, 1 });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(p->gridGoods->view(), &press);
        QApplication::sendEvent(p->gridGoods->view(), &release);
        EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
        p->btnOK->click();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(f.gridLines->rowCount(), 2);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// The receipt's picker opens without a warehouse in the list; no refusal
// stands before it.
TEST_F(CgjhFormTest, ThePickerOpensWithAnEmptyWarehouseList)
{
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    f.comCk->clear();
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        shown = true;
        p->btnCancel->click();
    });
    prompt.clear();
    f.btnAddOld->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(prompt.said(QString::fromUtf8("请添加仓库信息！")));
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// A scan that raises the quantity of an earlier line leaves the lines on
// the last one, as every scan does.
TEST_F(CgjhFormTest, AScanThatAddsToAnEarlierLineFocusesTheLastLine)
{
    acc.session().settings.values.insert("cs_possk", "1");
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    for (const char* code : { "6910010001", "6910010002", "6910010001" }) {
        f.tSptm->setText(code);
        QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    }
    ASSERT_EQ(f.gridLines->rowCount(), 2);
    EXPECT_EQ(f.gridLines->currentRow(), 1);
    EXPECT_EQ(f.gridLines->currentValue("g_sn").toString(), "10010002");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// A saved receipt prints at once when cs_cs016 asks, a saved order when
// cs_djzddy does; each kind by its own setting only.
TEST_F(CgjhFormTest, SavedDocumentsPrintAtOnceByTheirOwnSetting)
{
    const struct {
        bool order;
        const char* setting;
        int prints;
    } cases[]
        = { { false, "cs_cs016", 1 }, { false, "cs_djzddy", 0 }, { true, "cs_djzddy", 1 }, { true, "cs_cs016", 0 } };
    for (const auto& c : cases) {
        for (const char* setting : { "cs_cs016", "cs_djzddy" })
            acc.session().settings.values.insert(setting, "0");
        acc.session().settings.values.insert(c.setting, "1");
        std::unique_ptr<kav::PurchaseDocForm> f;
        if (c.order)
            f = std::make_unique<kav::TF_Cgd>(acc.session(), nullptr, &prompt);
        else
            f = std::make_unique<kav::TF_Cgjh>(acc.session(), nullptr, &prompt);
        f->show();
        f->tSptm->setText("6910010003");
        QMetaObject::invokeMethod(f->tSptm, "returnPressed");
        ASSERT_EQ(f->gridLines->rowCount(), 1) << c.setting;
        int prints = 0;
        f->previewHook = [&](kav::Report& r) {
            ++prints;
            EXPECT_GE(r.prepare(), 1);
        };
        const QString n = f->jsn->text();
        f->tsfje->setText(kav::numberBoxText(f->tyfje));
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_NE(f->jsn->text(), n) << c.setting; // saved: the next draft
        EXPECT_EQ(prints, c.prints) << c.order << c.setting;
        f->reject();
    }
}

// Another PC changed the draft's lines after the window read them (a
// restore, or another copy of the operator): the save stores nothing the
// operator has not seen, and the window shows the lines as they are now, so
// that the next save stores those.
TEST_F(CgjhFormTest, ASaveStoresOnlyTheLinesTheWindowShows)
{
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    showWithOneLine(f);
    ASSERT_EQ(f.gridLines->text(0, "jh_sl"), "1");
    acc.db().exec("update qmv_jhsp set jh_sl=4,jh_je=236,jh_zje=236");
    f.tsfje->setText(kav::numberBoxText(f.tyfje));
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(prompt.last(), kav::kLinesGone);
    EXPECT_EQ(acc.db().value("select count(*) from qmv_jhd"), "0");
    EXPECT_EQ(f.gridLines->text(0, "jh_sl"), "4");
    f.tsfje->setText(kav::numberBoxText(f.tyfje));
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(acc.db().value("select count(*) from qmv_jhd"), "1");
    EXPECT_EQ(acc.db().value("select sum(jh_sl) from qmv_jhsp"), "4");
}

// Another copy of the operator saved the draft meanwhile: its number is now a
// saved document's, whose lines the window leaves alone (a close answered No
// would delete them as the draft); a new draft begins.
TEST_F(CgjhFormTest, ADraftSavedElsewhereLeavesTheWindowForANewDraft)
{
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    showWithOneLine(f);
    const QString n = f.jsn->text();
    acc.db().exec("insert into qmv_jhd (gl_djh,a_name,j_status) values (?,'admin',0)", { n });
    f.tsfje->setText(kav::numberBoxText(f.tyfje));
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(prompt.last(), kav::kLinesGone);
    EXPECT_NE(f.jsn->text(), n);
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
    EXPECT_EQ(acc.db().value("select count(*) from qmv_jhsp where gl_djh=?", { n }), "1");
    EXPECT_EQ(acc.db().value("select count(*) from qmv_jhd"), "1");
}

// "导入订单" empties the whole-return and whole-requisition slots and only
// reloads the lines: a dialog closed without taking anything leaves the
// amounts as they stood.
TEST_F(CgjhFormTest, TheOrderImportEmptiesTheHandOverSlotsAndKeepsTheAmounts)
{
    acc.session().settings.values.insert("cs_cs007", "1");
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    f.tyfje->setText("5");
    acc.session().dlg.zdthRequested = "CJ0001";
    acc.session().dlg.zdlyRequested = "CJ0002";
    onModal<QDialog>([](QDialog* d) { d->reject(); });
    f.btnImportDDClick();
    EXPECT_EQ(acc.session().dlg.zdthRequested, "");
    EXPECT_EQ(acc.session().dlg.zdlyRequested, "");
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "5");
}

// In the line view, "添加选中商品(&Z)" with no line selected does nothing and
// leaves the dialog open; "确定" then only closes it.
TEST_F(CgjhFormTest, AddingSelectedOrderLinesWithNoneSelectedDoesNothing)
{
    acc.session().settings.values.insert("cs_cs007", "1");
    approvedOrders(0, QString::fromUtf8("按订单"));
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    kav::TF_Cgjh_ImportDD d(acc.session(), &f, &prompt);
    d.show();
    d.rMxb->setChecked(true);
    d.btnSearchClick();
    ASSERT_EQ(d.gridLines->rowCount(), 1);
    d.gridLines->view()->selectionModel()->clearSelection();
    prompt.clear();
    d.addSelectedClick();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    EXPECT_TRUE(prompt.log.empty());
    d.btnOKClick();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(f.gridLines->rowCount(), 0);
}

// The two order imports by their kinds: the line view's party caption,
// "确定" over a current line that is not selected (the purchase import then
// closes, the sales import stays open; neither takes the line), the first
// day of "所有时间(&A)", a keyword box that takes any character, and the
// lower panel of the order view: 245 pixels up to a 650-pixel window, else
// half the window less 260, its grid 36 pixels below its top.
TEST_F(CgjhFormTest, TheOrderImportsByKind)
{
    acc.session().settings.values.insert("cs_cs007", "1");
    approvedOrders(0);
    struct Case {
        const char* name;
        std::function<kav::TradeDocForm*()> form;
        std::function<kav::OrderImportDialog*(QWidget*)> dialog;
        const char* partyField;
        const char* lineParty;
        bool closes;
        QDate allFrom;
    };
    const Case cases[] = {
        { "purchase", [&] { return new kav::TF_Cgjh(acc.session(), nullptr, &prompt); },
            [&](QWidget* f) { return new kav::TF_Cgjh_ImportDD(acc.session(), f, &prompt); }, "ghs_name", "供货商",
            true, QDate(2000, 1, 1) },
        { "sales", [&] { return new kav::TF_Spxs(acc.session(), nullptr, &prompt); },
            [&](QWidget* f) { return new kav::TF_Spxs_ImportDD(acc.session(), f, &prompt); }, "kh_name", "客户名称",
            false, QDate(2010, 1, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::TradeDocForm> f(c.form());
        f->show();
        std::unique_ptr<kav::OrderImportDialog> d(c.dialog(f.get()));
        d->show();
        QAction* all = nullptr;
        for (QToolButton* b : d->findChildren<QToolButton*>())
            if (b->menu())
                for (QAction* a : b->menu()->actions())
                    if (a->text() == QStringLiteral("所有时间(&A)"))
                        all = a;
        ASSERT_NE(all, nullptr);
        all->trigger();
        EXPECT_EQ(d->tdate1->date(), c.allFrom);
        EXPECT_EQ(d->tdate2->date(), QDate(9999, 12, 31));
        for (const auto& [window, panel] : { std::pair { 600, 245 }, std::pair { 900, 320 } }) {
            d->resize(1000, window);
            QApplication::processEvents();
            EXPECT_EQ(d->gridOrderLines->height(), panel - 36) << window;
        }
        d->rMxb->click();
        ASSERT_GT(d->gridLines->rowCount(), 0);
        QString caption;
        for (const kav::GridColumn& col : d->gridLines->model()->columns())
            if (col.field == QLatin1String(c.partyField))
                caption = col.caption;
        EXPECT_EQ(caption, QString::fromUtf8(c.lineParty));
        QItemSelectionModel* sel = d->gridLines->view()->selectionModel();
        sel->clearSelection();
        sel->setCurrentIndex(d->gridLines->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        d->btnOKClick();
        EXPECT_EQ(d->isVisible(), !c.closes);
        EXPECT_EQ(f->gridLines->rowCount(), 0);
    }
}

// The order import of each kind: the caption and the lines below the order
// list are those of the order the list stands on, however it came there (a
// sort by a header moves it, a key moves off it, no click), and 确定 takes
// that order into the bill.
TEST_F(CgjhFormTest, TheOrderImportTakesTheOrderWhoseLinesItShows)
{
    acc.session().settings.values.insert("cs_cs007", "1");
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    const std::vector<std::vector<const char*>> orders { { "10010001" }, { "10010002", "10010003" } };
    for (size_t n = 0; n < orders.size(); ++n) {
        const QString cd = QStringLiteral("CD240101000%1").arg(n + 1), xd = QStringLiteral("XD240101000%1").arg(n + 1);
        acc.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,j_qk,j_note,a_name,"
                      "j_jsfs,j_kmmc,gl_djh2) values (?,'100002','100001','100001',?,10,0,1,0,'','admin',1,'','')",
            { cd, day + " 09:00" });
        acc.db().exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                      "ls_qk,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,ls_hkje,ls_th,ls_dhbz) values (?,"
                      "'100001','100001',?,10,0,'100001','','admin',1,0,'admin',?,0,'','',0,0,0,0)",
            { xd, day + " 09:00", day });
        for (const char* g : orders[n]) {
            acc.db().exec("insert into qmv_cgsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_dzl,jh_tax,jh_taxdj,"
                          "jh_je,jh_zje,jh_taxje,dw_name,g_sptm,a_name,id2) values (?,?,5,2,2,0,0,1,0,5,10,10,0,'个','',"
                          "'admin',0)",
                { cd, QString::fromUtf8(g) });
            acc.db().exec("insert into qmv_xssp (gl_djh,g_sn,ls_dj,ls_sl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_dzl,"
                          "ls_cksl,dw_name,a_name,id2,ls_dhbz) values (?,?,5,2,10,0,5,0,10,1,0,'个','admin',0,0)",
                { xd, QString::fromUtf8(g) });
        }
    }
    acc.db().exec("update qmv_cgsp set id2=id");
    acc.db().exec("update qmv_xssp set id2=id");
    const auto goodsOf = [](kav::DataGrid* g) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, "g_sn");
        out.sort();
        return out.join(QLatin1Char(','));
    };
    const struct {
        const char* how;
        std::function<void(kav::OrderImportDialog*)> move;
        const char* order; // the number's last digit the list then stands on
    } ways[] = {
        { "a sort by the number",
            [](kav::OrderImportDialog* d) {
                QHeaderView* h = d->gridOrders->view()->horizontalHeader();
                const int c = d->gridOrders->model()->columnOf("gl_djh");
                QTest::mouseClick(
                    h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
                ASSERT_TRUE(d->gridOrders->text(0, "gl_djh").endsWith("1"));
            },
            "2" },
        { "the key Down",
            [](kav::OrderImportDialog* d) { QTest::keyClick(d->gridOrders->view(), Qt::Key_Down); }, "1" },
    };
    for (const bool sales : { false, true }) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(sales ? "sales, " : "purchase, ") + w.how);
            acc.db().exec("delete from qmv_jhsp");
            acc.db().exec("delete from qmv_lsxssp");
            auto [f, d] = shownOrderImport(sales);
            ASSERT_EQ(d->gridOrders->rowCount(), 2);
            ASSERT_TRUE(d->gridOrders->currentText("gl_djh").endsWith("2"));
            w.move(d.get());
            const QString number = d->gridOrders->currentText("gl_djh");
            EXPECT_TRUE(number.endsWith(QString::fromUtf8(w.order))) << number.toStdString();
            EXPECT_TRUE(d->lOrder->text().startsWith(number + " ")) << d->lOrder->text().toStdString();
            const QString shown = goodsOf(d->gridOrderLines);
            EXPECT_EQ(shown, number.endsWith("1") ? "10010001" : "10010002,10010003");
            d->btnOKClick();
            EXPECT_EQ(goodsOf(f->gridLines), shown);
            prompt.answers.push_back(kav::Prompt::Answer::No);
            f->reject();
        }
    }
}

TEST_F(CgjhFormTest, ChosenOrderLinesGiveTheirOrderHeaderEvenWhenNothingIsLeftToTake)
{
    acc.session().settings.values.insert("cs_cs007", "1");
    // Approved orders (the purchase order of the second supplier), received in full.
    approvedOrders(2, QString::fromUtf8("按订单"));
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_NE(f.tghs->text(), QString::fromUtf8("华联电子批发"));
    kav::TF_Cgjh_ImportDD d(acc.session(), &f, &prompt);
    d.show();
    d.chkDone->setChecked(true);
    d.rMxb->setChecked(true);
    d.btnSearchClick();
    ASSERT_EQ(d.gridLines->rowCount(), 1);
    selectRows(d.gridLines, { 0 });
    d.btnOKClick();
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    EXPECT_EQ(f.tghs->text(), QString::fromUtf8("华联电子批发"));
    EXPECT_EQ(acc.session().dlg.curGhsSn, "100002");
    EXPECT_EQ(f.tnote->text(), QString::fromUtf8("按订单"));
}

// After an order import the receipt shows 修改, 删除 and 打印 also when
// nothing was left to take (打印 not where printing before a save is barred),
// and on that empty draft they do nothing; the sales bill shows them so
// after the import of a whole order, and after chosen lines they follow its
// lines.
TEST_F(CgjhFormTest, TheButtonsAfterAnOrderImportByKind)
{
    acc.session().settings.values.insert("cs_cs007", "1");
    // An approved purchase order and an approved sales order, each taken in full.
    approvedOrders(2);
    struct Case {
        const char* name;
        bool sales;
        bool lineView;
        const char* noPrintBeforeSave;
        bool modi, del, prin;
    };
    const Case cases[] = {
        { "receipt, whole order", false, false, "0", true, true, true },
        { "receipt, chosen lines", false, true, "0", true, true, true },
        { "receipt, whole order, no print before a save", false, false, "1", true, true, false },
        { "sales bill, whole order", true, false, "0", true, true, true },
        { "sales bill, whole order, no print before a save", true, false, "1", true, true, false },
        { "sales bill, chosen lines", true, true, "0", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acc.session().settings.values.insert("cs_bcqdy", c.noPrintBeforeSave);
        auto [f, d] = shownOrderImport(c.sales);
        d->chkDone->setChecked(true);
        if (c.lineView)
            d->rMxb->setChecked(true);
        d->btnSearchClick();
        if (c.lineView) {
            ASSERT_EQ(d->gridLines->rowCount(), 1);
            selectRows(d->gridLines, { 0 });
        } else
            ASSERT_EQ(d->gridOrders->rowCount(), 1);
        d->btnOKClick();
        ASSERT_FALSE(d->isVisible());
        ASSERT_EQ(f->gridLines->rowCount(), 0);
        EXPECT_EQ(f->btnModi->isVisible(), c.modi);
        EXPECT_EQ(f->btnDel->isVisible(), c.del);
        EXPECT_EQ(f->btnPrin->isVisible(), c.prin);
        // On the empty draft they ask nothing, print nothing and write nothing.
        prompt.clear();
        int previews = 0;
        f->previewHook = [&](kav::Report&) { ++previews; };
        f->btnModi->click();
        f->btnDel->click();
        f->printDraft(true);
        EXPECT_TRUE(prompt.log.empty());
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(f->gridLines->rowCount(), 0);
        EXPECT_EQ(acc.db().value("select count(*) from qmv_jhsp"), "0");
        EXPECT_EQ(acc.db().value("select count(*) from qmv_lsxssp"), "0");
        d.reset();
        f->hide();
    }
}

#ifdef KAV_SCREENSHOTS
// Screenshots of the entry tab, the pending tab and the print preview, for the
// screenshot tool (run under Xvfb to see real windows).
TEST_F(CgjhFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    acc.db().exec("update qmv_company set c_name=?,c_tele=?,c_address=?",
        { QString::fromUtf8("深圳市凯华电脑有限公司"), QStringLiteral("0755-88886666"),
            QString::fromUtf8("深圳市福田区华强北路100号") });
    kav::loadSystemSettings(acc.session());
    acc.session().settings.values.insert("cs_shdj", "0");
    acc.session().settings.values.insert("cs_possk", "1");
    acc.session().settings.values.insert("cs_activatets", "0");
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    acc.session().dlg.curGhsSn = "100002";
    f.tghs->setText(QString::fromUtf8("华联电子批发"));
    for (const char* code : { "6910010001", "6910010002", "6910010003", "6910010003" }) {
        f.tSptm->setText(code);
        QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    }
    f.tnote->setText(QString::fromUtf8("月初补货"));
    f.updateBottomJe();
    QApplication::processEvents();
    f.grab().save(dir + "/cgjh_entry.png");

    // Save two receipts for the pending list.
    f.tsfje->setText(kav::numberBoxText(f.tyfje));
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.tSptm->setText("6910010002");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    f.tsfje->setText("250");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    f.grab().save(dir + "/cgjh_pending.png");

    f.previewHook = [&](kav::Report& r) {
        kav::ReportPreview pv(r);
        pv.resize(1000, 900);
        pv.show();
        QApplication::processEvents();
        pv.grab().save(dir + "/cgjh_preview.png");
    };
    f.btn_ChaKanClick();
    prompt.answers.push_back(kav::Prompt::Answer::No);
}
#endif

// A receipt saved from the window and approved on its pending tab; its number.
QString approvedReceipt(kav::TF_Cgjh& f, kav::ScriptedPrompt& prompt, kavtest::AccountSet& acc)
{
    f.tsfje->setText(kav::numberBoxText(f.tyfje));
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    if (f.cxGrid2View->rowCount() != 1)
        return QString();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.approveSelectedClick();
    return acc.db().value("select gl_djh from qmv_jhd where j_status=1");
}

// The document table sums the paid-later amounts in its footer.
TEST_F(CgjhFormTest, TheDocumentTableSumsThePaidLaterAmounts)
{
    kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
    showWithOneLine(f);
    const QString receipt = approvedReceipt(f, prompt, acc);
    ASSERT_FALSE(receipt.isEmpty());
    acc.db().exec("update qmv_jhd set j_hkje=30 where gl_djh=?", { receipt });
    f.cxPage->setCurrentIndex(2);
    ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
    EXPECT_EQ(f.cxGrid31View->footerText("j_hkje"), "30.00");
}

// 整单退货 and 整单领用 close the window as 退出 does: unsaved lines are asked
// about first, Cancel keeps the window and hands nothing over, No drops the
// draft and hands the receipt over.
TEST_F(CgjhFormTest, AWholeReturnOrRequisitionAsksAboutUnsavedLinesFirst)
{
    const struct {
        QPushButton* kav::TF_Cgjh::*button;
        QString kav::DialogSlots::*slot;
    } cases[] = { { &kav::TF_Cgjh::btn_Zdth, &kav::DialogSlots::zdthRequested },
        { &kav::TF_Cgjh::btn_Zdly, &kav::DialogSlots::zdlyRequested } };
    QString receipt;
    {
        kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
        showWithOneLine(f);
        receipt = approvedReceipt(f, prompt, acc);
        ASSERT_FALSE(receipt.isEmpty());
    }
    for (const auto& c : cases) {
        kav::TF_Cgjh f(acc.session(), nullptr, &prompt);
        showWithOneLine(f);
        f.cxPage->setCurrentIndex(2);
        ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::Cancel);
        (f.*c.button)->click();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("当前单据还未保存，是否保存？"));
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE((acc.session().dlg.*c.slot).isEmpty());
        prompt.answers.push_back(kav::Prompt::Answer::No);
        (f.*c.button)->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(acc.session().dlg.*c.slot, receipt);
        EXPECT_EQ(
            acc.db().value("select count(*) from qmv_jhsp where gl_djh not in (select gl_djh from qmv_jhd)"), "0");
        (acc.session().dlg.*c.slot).clear();
    }
}

} // namespace
