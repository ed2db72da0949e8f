// The front desk's assembly window driven offscreen: a sheet assembled from
// slots and parts, settled with a discount and submitted as a sales bill.
#include "forms_test.h"
#include "pc_parts.h"

#include "core/db/db.h"
#include "core/system_settings.h"
#include "docui/party_panel.h"
#include "frontdesk/forms/bxsm_forms.h"
#include "frontdesk/forms/mbgl_forms.h"
#include "frontdesk/forms/pjxz_forms.h"
#include "frontdesk/forms/qt_fukuan.h"
#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/qtdjcx_form.h"
#include "frontdesk/forms/register_frontdesk_forms.h"
#include "frontdesk/forms/wxgl.h"
#include "report/report.h"
#include "report/report_template.h"
#include "screenshots.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_model.h"
#include "widgets/number_box.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

using namespace kav;

#include <functional>

namespace kavtest {
namespace {

class QtMainFormTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        addPcParts(set.session());
        receiveStock(set.session(), "CPU1", 5, 2500);
        receiveStock(set.session(), "MB1", 5, 1000);
        receiveStock(set.session(), "MEM1", 10, 300);
    }

    // A slot of category `className` through the slot editor, filled with
    // `goods` through the part picker.
    void addPart(TF_QtMainForm& f, const QString& className, const QString& goods)
    {
        onModal<TF_Mbgl_Addpj>([className](TF_Mbgl_Addpj* d) {
            ASSERT_TRUE(d->tree->selectText(className));
            emit d->tree->itemClicked(d->tree->currentItem(), 0);
            d->btnRightClick();
            d->accept();
        });
        f.editSlotsClick();
        // The new slot holds no part, so the goods lines do not show it yet;
        // the picker fills it.
        const qint64 slot = set.db().value("select max(id) from qmv_pzzctmp").toLongLong();
        TF_Pjxz picker(set.session(), slot, &f, &prompt);
        QTimer::singleShot(0, [&picker, goods] {
            picker.cxGridView->locate(QStringLiteral("g_sn"), goods);
            picker.btnOkClick();
        });
        picker.exec();
    }

    void typeInto(DataGrid* g, const QString& goods, int column, const QString& text)
    {
        ASSERT_TRUE(g->locate(QStringLiteral("g_sn"), goods));
        ASSERT_TRUE(g->model()->setData(g->model()->index(g->currentRow(), column), text));
        QApplication::processEvents();
    }
};

TEST_F(QtMainFormTest, AssemblesSettlesAndSubmits)
{
    registerFrontdeskForms();
    std::unique_ptr<QDialog> d(FormRegistry::instance().create("TF_QtMainForm", set.session(), nullptr));
    ASSERT_NE(d, nullptr);
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    const QString first = f.gldjh->text();
    EXPECT_TRUE(first.startsWith("XS"));
    EXPECT_EQ(f.comCk->currentText(), "主仓库");
    EXPECT_EQ(f.comUser->currentText(), "默认员工");
    EXPECT_EQ(f.comYhzh->currentText(), "现金");
    EXPECT_EQ(f.tkh->text(), "普通客户");
    EXPECT_EQ(f.cxGrid1View->rowCount(), 0);

    addPart(f, "CPU", "CPU1");
    addPart(f, "主板", "MB1");
    addPart(f, "内存", "MEM1");
    QApplication::processEvents();
    DataGrid* g = f.cxGrid1View;
    g->reload();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(0, "gc_name"), "CPU");
    EXPECT_EQ(g->text(2, "bx_mc"), "一年保修,一月保换");
    typeInto(g, "MEM1", 3, "2");
    typeInto(g, "MEM1", 5, "三年保修,三月保换");
    EXPECT_EQ(g->footerText("pz_zje"), "￥5,108.00");
    f.tnote->setText("装机");

    const QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        f.resize(1280, 720);
        QApplication::processEvents();
        f.grab().save(QDir(dir).filePath("qt_main_form.png"));
    }

    onModal<TF_Fukuan>([](TF_Fukuan* p) {
        EXPECT_EQ(p->yfje->text(), "5108");
        EXPECT_EQ(p->tsfje->text(), "￥5,108.00");
        p->tsfje->setText("5100");
        p->tyhje->setText("8");
        emit p->tyhje->textEdited("8");
        EXPECT_EQ(p->tjzje->text(), "￥0.00");
        p->accept();
    });
    f.btn_ZhtjClick();
    EXPECT_TRUE(prompt.log.empty()) << prompt.texts().join("|").toStdString();
    Db& db = set.db();
    const Rows bill = db.rows("select ls_yfje,ls_sfje,ls_status from qmv_lsxsd where gl_djh=?", { first });
    ASSERT_EQ(bill.size(), 1);
    EXPECT_EQ(bill.text(0, "ls_yfje"), "5100");
    EXPECT_EQ(bill.text(0, "ls_sfje"), "5100");
    EXPECT_EQ(bill.text(0, "ls_status"), "1");
    EXPECT_EQ(db.value("select ls_zje from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { first }), "-8");
    EXPECT_EQ(db.value("select bx_mc from qmv_pzzcnr where gl_djh=? and g_sn='MEM1'", { first }), "三年保修,三月保换");
    // A new sheet has started.
    EXPECT_NE(f.gldjh->text(), first);
    EXPECT_EQ(f.fukuan(), nullptr);
    EXPECT_EQ(f.cxGrid1View->rowCount(), 0);

    prompt.no();
    f.closeWindow();
    EXPECT_EQ(prompt.last(), "是否要退出系统？");
    EXPECT_TRUE(f.isVisible());
}

// The settlement starts at the sheet's total, whole: accepted as it stands
// it settles the total and leaves nothing on account. Its amounts show at the
// set's decimals of totals, as the set's other amount boxes do, and with
// every decimal a total has beyond them.
// The date menus of the saved-sheet list and the template manager part
// after 前天 and after 最近一月.
// The money columns of the front desk's and the repair workbench's grids:
// those their windows show as money ("￥,0.00;-￥,0.00", the part list's
// price "￥,0.00;￥-,0.00"), cell and footer sum, and every other price and
// amount column as stored.
TEST_F(QtMainFormTest, MoneyColumnsShowAsTheirWindowsShowThem)
{
    TF_QtMainForm desk(set.session(), nullptr, &prompt);
    TF_Qtdjcx sheets(set.session(), &desk, &prompt);
    TF_Mbgl templates(set.session(), nullptr, &prompt);
    TF_Mbgl_Modi templateLines(set.session(), QString(), nullptr, &prompt);
    TF_Pjxz parts(set.session(), 0, nullptr, &prompt);
    kav::TF_Wxgl workbench(set.session(), nullptr, &prompt);
    const QString money = QString::fromUtf8("-￥1,234.50"), minusAfter = QString::fromUtf8("￥-1,234.50");
    const QString stored = QStringLiteral("-1234.5");
    struct Column {
        const char* grid;
        kav::DataGrid* g;
        const char* field;
        QString shown; // -1234.5 in the cell and in its footer sum
    };
    const Column columns[] = {
        { "配置单", desk.cxGrid1View, "pz_dj", money },
        { "配置单", desk.cxGrid1View, "pz_zje", money },
        { "暂存配置单", sheets.cxGrid11View, "pz_yfje", money },
        { "暂存配置单", sheets.cxGrid11View, "pz_sfje", money },
        { "暂存配置单", sheets.cxGrid11View, "pz_yhje", money },
        { "配置单内容明细", sheets.cxGrid12View, "pz_dj", stored },
        { "配置单内容明细", sheets.cxGrid12View, "pz_zje", stored },
        { "模板", templates.cxGrid11View, "mb_hjje", money },
        { "模板内容", templates.cxGrid12View, "mb_dj", stored },
        { "模板内容", templates.cxGrid12View, "mb_zje", stored },
        { "模板编辑", templateLines.cxGrid1View, "pz_dj", money },
        { "模板编辑", templateLines.cxGrid1View, "pz_zje", stored },
        { "配件选择", parts.cxGridView, "g_sj", minusAfter },
    };
    std::vector<Column> all(std::begin(columns), std::end(columns));
    for (const auto& [name, g] : { std::pair<const char*, kav::DataGrid*> { "维修单", workbench.cxGrid11View },
             { "维修单配件", workbench.cxGrid12View }, { "维修记录", workbench.cxGrid21View },
             { "维修记录配件", workbench.cxGrid22View }, { "配件明细表", workbench.cxGrid5View },
             { "自购材料表", workbench.cxGrid23View } })
        for (const char* field :
            { "wx_wxfy", "wx_pjfy", "wx_clje", "wx_gsje", "wx_hjfy", "wx_sfje", "wx_dj", "wx_zje" })
            if (g->model()->columnOf(QString::fromLatin1(field)) >= 0)
                all.push_back({ name, g, field, stored });
    for (const Column& c : all) {
        SCOPED_TRACE(std::string(c.grid) + " " + c.field);
        const int at = c.g->model()->columnOf(QString::fromLatin1(c.field));
        ASSERT_GE(at, 0);
        const kav::GridColumn& col = c.g->model()->columns()[std::size_t(at)];
        const QVariant v(-1234.5);
        EXPECT_EQ(col.format ? col.format(v) : kav::numberText(-1234.5), c.shown);
        if (col.footer.kind == kav::GridFooter::Kind::Sum) {
            EXPECT_EQ(col.footerFormat ? col.footerFormat(v)
                    : col.format       ? col.format(v)
                                       : kav::numberText(-1234.5),
                c.shown);
        }
    }
}

TEST_F(QtMainFormTest, SheetListDateMenusHaveTheirSeparators)
{
    kav::TF_Qtdjcx sheets(set.session(), nullptr, &prompt);
    kav::TF_Mbgl templates(set.session(), nullptr, &prompt);
    for (QDialog* d : { static_cast<QDialog*>(&sheets), static_cast<QDialog*>(&templates) }) {
        QStringList items;
        for (QMenu* m : d->findChildren<QMenu*>()) {
            const QList<QAction*> actions = m->actions();
            if (actions.isEmpty() || actions.front()->text() != "今天(&T)")
                continue;
            for (QAction* a : actions)
                items << (a->isSeparator() ? QStringLiteral("|") : a->text());
        }
        EXPECT_EQ(
            items.join(' '), "今天(&T) 昨天(&U) 前天(&V) | 最近七天(&W) 最近一月(&X) | 本月(&Y) 上月(&Z) 所有时间(&A)")
            << d->objectName().toStdString();
    }
}

// The part picker selects its line's category and the slot editor the node
// whose trimmed text is 电脑配件; each expands that node with everything
// below it, and of the other nodes only the first.
TEST_F(QtMainFormTest, PartTreesExpandTheFoundNodeWholly)
{
    set.db().exec("insert into qmv_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values "
                  "('英特尔',4,7,'1001100100','YTE',7),('酷睿',7,8,'1001100100100','KR',8)");
    set.db().exec("update qmv_goodsclass set gc_name=' 电脑配件 ' where gc_sn='1001'");
    const QString number = "XS9001";
    set.db().exec("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name) "
                  "values (?,'1001100','','',0,0,0,0,'','admin')",
        { number });
    const qint64 line = set.db().value("select max(id) from qmv_pzzctmp").toLongLong();
    TF_Pjxz picker(set.session(), line, nullptr, &prompt);
    TF_Mbgl_Addpj slotEditor(set.session(), number, nullptr, &prompt);
    const struct {
        QDialog* dialog;
        kav::CategoryTree* tree;
        const char* found;
    } cases[] = { { &picker, picker.tree, "CPU" }, { &slotEditor, slotEditor.tree, "电脑配件" } };
    for (const auto& c : cases) {
        c.dialog->show();
        QTreeWidgetItem* found = c.tree->currentItem();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(0).trimmed(), QString::fromUtf8(c.found));
        QStringList collapsed;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            if (item->childCount() > 0 && !item->isExpanded())
                collapsed << item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        walk(found);
        EXPECT_EQ(found->child(0) ? found->child(0)->childCount() : 0, 1) << c.found; // a node two levels deep
        EXPECT_TRUE(collapsed.isEmpty()) << c.found << ": " << collapsed.join(',').toStdString();
        for (int i = 1; i < c.tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = c.tree->topLevelItem(i);
            bool holdsFound = false;
            for (QTreeWidgetItem* p = found; p; p = p->parent())
                holdsFound = holdsFound || p == top;
            if (!holdsFound) {
                EXPECT_FALSE(top->isExpanded()) << top->text(0).toStdString();
            }
        }
        c.dialog->reject();
    }
}

TEST_F(QtMainFormTest, SettlementHoldsTheWholeTotal)
{
    TF_Fukuan p(set.session(), nullptr, &prompt);
    // The amount boxes show the currency form and hold the whole value.
    // 应收金额 shows the total as the sum reads.
    const struct {
        double total;
        const char* held;
        const char* shown;
        const char* label;
    } cases[] = { { 12345.68, "12345.68", "￥12,345.68", "12345.68" },
        { 99999999.99, "99999999.99", "￥99,999,999.99", "99999999.99" },
        { 1234567890123.45, "1234567890123.45", "￥1,234,567,890,123.45", "1234567890123.45" },
        { 7755.5, "7755.50", "￥7,755.50", "7755.5" }, { 5108, "5108.00", "￥5,108.00", "5108" },
        { 12345.678, "12345.678", "￥12,345.68", "12345.678" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        p.start(c.total);
        EXPECT_DOUBLE_EQ(p.settlement().settled, c.total);
        EXPECT_DOUBLE_EQ(p.settlement().onAccount(), 0);
        EXPECT_EQ(p.yfje->text(), c.label);
        EXPECT_EQ(p.tsfje->text(), c.shown);
        EXPECT_EQ(numberBoxText(p.tsfje), c.held);
        EXPECT_EQ(p.tyhje->text(), "￥0.00");
        EXPECT_EQ(p.tjzje->text(), "￥0.00");
    }
    p.start(7755.5);
    p.tyhje->setText("58.5");
    emit p.tyhje->textEdited("58.5");
    EXPECT_EQ(p.tyhje->text(), "￥58.50");
    EXPECT_EQ(p.tjzje->text(), "-￥58.50");
    EXPECT_DOUBLE_EQ(p.settlement().discount, 58.5);
}

// The status bar: the brand with "软件", an empty pane, a clock and the help pane.
TEST_F(QtMainFormTest, StatusBarHasItsFourPanes)
{
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    QLayout* bar = nullptr;
    for (int i = 0; i < f.layout()->count() && !bar; ++i) {
        QLayout* l = f.layout()->itemAt(i)->layout();
        if (l && l->indexOf(f.helpPane) >= 0)
            bar = l;
    }
    ASSERT_NE(bar, nullptr);
    QStringList panes;
    for (int i = 0; i < bar->count(); ++i)
        panes << (bar->itemAt(i)->widget() ? bar->itemAt(i)->widget()->objectName() : QStringLiteral("(space)"));
    EXPECT_EQ(panes, QStringList({ "brandPane", "emptyPane", "clockPane", "helpPane" }));
    auto* brand = f.findChild<QLabel*>("brandPane");
    auto* empty = f.findChild<QLabel*>("emptyPane");
    auto* clock = f.findChild<QLabel*>("clockPane");
    ASSERT_TRUE(brand && empty && clock);
    EXPECT_TRUE(brand->text().endsWith("软件"));
    EXPECT_TRUE(empty->text().isEmpty());
    EXPECT_TRUE(QDateTime::fromString(clock->text(), "yyyy-MM-dd HH:mm:ss").isValid()) << clock->text().toStdString();
    EXPECT_TRUE(f.helpPane->text().startsWith("按F1键查看帮助文档  "));
    f.hide();
}

TEST_F(QtMainFormTest, CustomerPanelDeletesACustomerWithoutBusiness)
{
    Db& db = set.db();
    const QString type = db.value("select kt_sn from qmv_khtype order by id limit 1");
    db.exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn) values ('K9','待删客户','DSKH',0,?),"
            "('K8','老客户','LKH',0,?)",
        { type, type });
    db.exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_status) values ('XS1','K8','100001',1)");
    // A saved sheet and a repair order do not stop the deletion.
    db.exec("insert into qmv_pzzc (gl_djh,kh_sn,pz_flag) values ('XS2','K9',0)");
    db.exec("insert into qmv_wxd (gl_djh,kh_sn) values ('WX1','K9')");
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    PartyPanel* panel = f.RzPanelKh;
    ASSERT_NE(panel->btnDel, nullptr);
    EXPECT_EQ(panel->btnDel->text(), "删除");
    EXPECT_TRUE(panel->btnDel->isEnabled()); // the administrator may edit customers
    f.btnSeleKh->click();
    ASSERT_TRUE(panel->isVisible());
    DataGrid* g = panel->grid;

    // A customer with business is refused, the built-in one too.
    ASSERT_TRUE(g->locate("kh_sn", "K8"));
    panel->btnDel->click();
    ASSERT_TRUE(g->locate("kh_sn", "100001"));
    panel->btnDel->click();
    EXPECT_EQ(prompt.texts(), QStringList({ "该客户已发生过业务，不能删除！", "该客户为系统内置客户，不能删除！" }));

    // The sheet's own customer, answered No and then Yes.
    ASSERT_TRUE(g->locate("kh_sn", "K9"));
    ASSERT_TRUE(panel->choose());
    EXPECT_EQ(f.tkh->text(), "待删客户");
    f.btnSeleKh->click();
    ASSERT_TRUE(g->locate("kh_sn", "K9"));
    prompt.log.clear();
    prompt.no().yes();
    panel->btnDel->click();
    EXPECT_EQ(db.value("select count(*) from qmv_khxx where kh_sn='K9'"), "1");
    panel->btnDel->click();
    EXPECT_EQ(prompt.texts(), QStringList({ "您确定要删除当前客户吗！", "您确定要删除当前客户吗！" }));
    EXPECT_EQ(db.value("select count(*) from qmv_khxx where kh_sn='K9'"), "0");
    EXPECT_FALSE(g->locate("kh_sn", "K9"));
    // The sheet keeps the customer it was given.
    EXPECT_EQ(f.tkh->text(), "待删客户");
    EXPECT_EQ(f.currentHeader().khSn, "K9");

    // Without the customer right the button is disabled.
    f.hide();
    QString rights(60, '0');
    db.exec("insert into qmv_role (r_sn,r_name,qtcz) values ('100002','装机员',?)", { rights });
    set.session().login.r_sn = "100002";
    loadSystemSettings(set.session());
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(panel->btnDel->isEnabled());
    f.hide();
}

// The customer list of the front desk: its own search label and 查询 button,
// plain button captions, the four columns of name, contact, telephone and
// address, and every enabled customer, also where parties are bound to
// warehouses.
TEST_F(QtMainFormTest, CustomerPanelIsTheFrontDesksOwnList)
{
    Db& db = set.db();
    const QString type = db.value("select kt_sn from qmv_khtype order by id limit 1");
    db.exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100009','外仓','')");
    db.exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_forbid,kt_sn,ck_sn) "
            "values ('K7','外仓客户','WCKH','王五','555',0,?,'100009')",
        { type });
    db.exec("update qmv_xtcs set cs_shtc=1");
    QString rights(60, '1');
    db.exec("insert into qmv_role (r_sn,r_name,qtcz) values ('100002','装机员',?)", { rights });
    set.session().login.r_sn = "100002";
    loadSystemSettings(set.session());
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    PartyPanel* panel = f.RzPanelKh;
    f.btnSeleKh->click();
    ASSERT_TRUE(panel->isVisible());

    QStringList labels;
    for (QLabel* l : panel->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("查找客户：")) << labels.join('|').toStdString();
    const struct {
        QPushButton* button;
        const char* caption;
    } buttons[] = { { panel->btnSearch, "查询" }, { panel->btnAdd, "新增" }, { panel->btnModi, "修改" },
        { panel->btnDel, "删除" }, { panel->btnOK, "确定" }, { panel->btnExit, "退出" } };
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.caption;
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
    }
    QStringList captions;
    QAbstractItemModel* m = panel->grid->view()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!panel->grid->view()->isColumnHidden(c))
            captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, QStringList({ "客户名称", "联系人", "联系电话", "联系地址" }));

    // The customer of a warehouse the operator is not bound to is listed,
    // found by its contact person through 查询, and taken.
    panel->tkey->setText("王五");
    panel->btnSearch->click();
    ASSERT_EQ(panel->grid->rowCount(), 1);
    ASSERT_TRUE(panel->choose());
    EXPECT_EQ(f.tkh->text(), "外仓客户");
    EXPECT_EQ(f.currentHeader().khSn, "K7");
    f.hide();
}

TEST_F(QtMainFormTest, TheEllipsisOfTheModelCellChoosesAPart)
{
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    addPart(f, "CPU", "CPU1");
    DataGrid* g = f.cxGrid1View;
    g->reload();
    ASSERT_EQ(g->rowCount(), 1);
    f.resize(1100, 680);
    QApplication::processEvents();
    QTableView* v = g->view();
    const QRect cell = v->visualRect(v->model()->index(0, 1));
    ASSERT_TRUE(cell.isValid());
    // The picker, whenever it opens, is counted and closed.
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* d = dynamic_cast<TF_Pjxz*>(QApplication::activeModalWidget())) {
            ++opened;
            d->reject();
        }
    });
    closer.start(10);
    // A click on the text is no choice; one on the button at the right is.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 6, cell.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
    f.hide();
}

// A double-click on a 规格型号 cell chooses a part; on any other column it
// does nothing, no cell editor either.
TEST_F(QtMainFormTest, ADoubleClickChoosesAPartOnlyOnTheModelCell)
{
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    addPart(f, "CPU", "CPU1");
    DataGrid* g = f.cxGrid1View;
    g->reload();
    ASSERT_EQ(g->rowCount(), 1);
    QApplication::processEvents();
    QTableView* v = g->view();
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* d = dynamic_cast<TF_Pjxz*>(QApplication::activeModalWidget())) {
            ++opened;
            d->reject();
        }
    });
    closer.start(10);
    auto editors = [v] { return v->viewport()->findChildren<QWidget*>().size(); };
    const struct {
        int column;
        const char* caption;
        int picked;
    } cases[] = { { 0, "配件名称", 0 }, { 2, "单价", 0 }, { 3, "数量", 0 }, { 4, "金额", 0 }, { 5, "保修说明", 0 },
        { 1, "规格型号", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(v->model()->headerData(c.column, Qt::Horizontal).toString(), c.caption);
        opened = 0;
        const qsizetype before = editors();
        const QModelIndex i = v->model()->index(0, c.column);
        v->setCurrentIndex(i);
        emit v->doubleClicked(i);
        QApplication::processEvents();
        EXPECT_EQ(editors(), before);
        EXPECT_EQ(opened, c.picked);
    }
    f.hide();
}

TEST_F(QtMainFormTest, SavedSheetWindowRecallsASheetAndSharesItsHeight)
{
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    addPart(f, "CPU", "CPU1");
    f.cxGrid1View->reload();
    const QString saved = f.gldjh->text();
    onModal<TF_Fukuan>([](TF_Fukuan* p) { p->accept(); });
    f.saveWithoutSubmitting();
    ASSERT_NE(f.gldjh->text(), saved);
    ASSERT_EQ(set.db().value("select count(*) from qmv_pzzc where gl_djh=?", { saved }), "1");

    onModal<TF_Qtdjcx>([&](TF_Qtdjcx* d) {
        ASSERT_EQ(d->cxGrid11View->rowCount(), 1);
        EXPECT_EQ(d->cxGrid11View->currentText("gl_djh"), saved);
        EXPECT_EQ(d->cxGrid12View->rowCount(), 1);
        EXPECT_EQ(d->khmsg->text(), saved);
        // The lines' panel: 273 pixels up to a window of 650, else half of
        // (height - 288); the grid 36 pixels lower.
        for (const auto& [height, panel] : { std::pair { 640, 273 }, std::pair { 900, 306 } }) {
            d->resize(1000, height);
            QApplication::processEvents();
            EXPECT_EQ(d->cxGrid12View->maximumHeight(), panel - 36) << height;
            EXPECT_EQ(d->cxGrid12View->parentWidget()->maximumHeight(), panel) << height;
        }
        d->btnQudanClick();
    });
    f.btn_DjcxClick();
    EXPECT_EQ(f.gldjh->text(), saved);
    f.cxGrid1View->reload();
    EXPECT_EQ(f.cxGrid1View->rowCount(), 1);
    f.hide();
}

// A refusal or a No on 取单, 删除 or 装机提交 stops there: the list is not
// searched again (a sheet saved meanwhile does not show) and the chosen sheet
// stays the current one.
TEST_F(QtMainFormTest, SavedSheetRefusalsAndNoesLeaveTheListAsItIs)
{
    auto saveSheet = [&](const QString& number, int flag) {
        set.db().exec("insert into qmv_pzzc (gl_djh,kh_sn,ck_sn,pz_xsrq,pz_yfje,pz_sfje,pz_yhje,pz_note,pz_flag,"
                      "pz_kmmc,u_sn,a_name) select ?,'100001',(select min(ck_sn) from qmv_ckxx),?,0,0,0,'',?,"
                      "'现金',(select min(u_sn) from qmv_user),'admin'",
            { number, QDate::currentDate().toString("yyyy-MM-dd") + " 10:00", flag });
    };
    saveSheet("XS0001", 0);
    saveSheet("XS0002", 1);
    saveSheet("XS0003", 0);
    TF_Qtdjcx d(set.session(), nullptr, &prompt);
    d.show();
    ASSERT_EQ(d.cxGrid11View->rowCount(), 3);
    saveSheet("XS0004", 0);
    const struct {
        const char* sheet;
        void (TF_Qtdjcx::*act)();
        const char* said;
    } cases[] = {
        { "XS0002", &TF_Qtdjcx::btnQudanClick, "已审核的单据不能取单！" },
        { "XS0002", &TF_Qtdjcx::btn_DeleClick, "已审核的单据不能删除，\r\n\r\n可以在销售退货查询中取消审核！" },
        { "XS0002", &TF_Qtdjcx::btn_ZjtjClick, "已审核的单据不能提交" },
        { "XS0001", &TF_Qtdjcx::btnQudanClick, "取单操作将覆盖当前正在编辑的单据，确认吗？" },
        { "XS0001", &TF_Qtdjcx::btn_DeleClick, "您确定要删除该模板信息吗！" },
        { "XS0001", &TF_Qtdjcx::btn_ZjtjClick, "您确定要提交该单据吗？" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        ASSERT_TRUE(d.cxGrid11View->locate(QStringLiteral("gl_djh"), QString::fromLatin1(c.sheet)));
        prompt.clear();
        prompt.no();
        (d.*c.act)();
        prompt.answers.clear();
        EXPECT_EQ(prompt.texts(), QStringList { QString::fromUtf8(c.said) });
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.cxGrid11View->rowCount(), 3);
        EXPECT_EQ(d.cxGrid11View->currentText(QStringLiteral("gl_djh")), c.sheet);
        EXPECT_EQ(d.khmsg->text(), c.sheet);
    }
    EXPECT_EQ(set.db().value("select count(*) from qmv_pzzc where pz_flag=0"), "3");
    d.hide();
}

// Enter in the key box of the stored-sheet and template lists moves on and
// searches nothing (F2 and the button search); after a deletion the stored
// sheets are listed again by the last search, not by a key typed since.
TEST_F(QtMainFormTest, SheetListsSearchOnF2AndReopenTheirLastSearch)
{
    for (const char* number : { "XS0001", "XS0002" })
        set.db().exec("insert into qmv_pzzc (gl_djh,kh_sn,ck_sn,pz_xsrq,pz_yfje,pz_sfje,pz_yhje,pz_note,pz_flag,"
                      "pz_kmmc,u_sn,a_name) select ?,'100001',(select min(ck_sn) from qmv_ckxx),?,0,0,0,'',0,"
                      "'现金',(select min(u_sn) from qmv_user),'admin'",
            { number, QDate::currentDate().toString("yyyy-MM-dd") + " 10:00" });
    set.db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_hjje,mb_xsje,mb_gy,mb_mr,mb_rq,a_name) "
                  "values ('MB0001','office','',0,0,1,0,?,'admin')",
        { QDate::currentDate().toString("yyyy-MM-dd") });
    TF_Qtdjcx d(set.session(), nullptr, &prompt);
    TF_Mbgl m(set.session(), nullptr, &prompt);
    const struct {
        QDialog* window;
        QLineEdit* key;
        DataGrid* list;
        int rows;
    } lists[] = { { &d, d.tMbName1, d.cxGrid11View, 2 }, { &m, m.tMbName1, m.cxGrid11View, 1 } };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        ASSERT_EQ(c.list->rowCount(), c.rows);
        c.key->setFocus();
        QTest::keyClicks(c.key, QStringLiteral("zzz"));
        QTest::keyClick(c.key, Qt::Key_Return);
        EXPECT_EQ(c.list->rowCount(), c.rows);
        QTest::keyClick(c.window, Qt::Key_F2);
        EXPECT_EQ(c.list->rowCount(), 0);
        c.key->clear();
        QTest::keyClick(c.window, Qt::Key_F2);
        EXPECT_EQ(c.list->rowCount(), c.rows);
    }
    QTest::keyClicks(d.tMbName1, QStringLiteral("zzz"));
    ASSERT_TRUE(d.cxGrid11View->locate(QStringLiteral("gl_djh"), QStringLiteral("XS0001")));
    prompt.clear();
    prompt.yes();
    d.btn_DeleClick();
    ASSERT_EQ(d.cxGrid11View->rowCount(), 1);
    EXPECT_EQ(d.cxGrid11View->currentText(QStringLiteral("gl_djh")), "XS0002");
    EXPECT_EQ(d.khmsg->text(), "XS0002");
    d.hide();
    m.hide();
}

// The lines grids of a configuration: the front desk counts its parts
// ("配件数："), the template editor its rows ("记录数：") and shows 金额 in red.
TEST_F(QtMainFormTest, ConfigurationGridsHaveTheirOwnFooterAndAmountColour)
{
    set.db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_hjje,mb_xsje,mb_gy,mb_mr,mb_rq,a_name) "
                  "values ('MB0001','办公','',2500,2500,1,0,?,'admin')",
        { QDate::currentDate().toString("yyyy-MM-dd") });
    set.db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
                  "select 'MB0001',gc_sn,g_sn,2500,1,2500,1,'' from qmv_goods where g_sn='CPU1'");
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    addPart(f, "CPU", "CPU1");
    f.cxGrid1View->reload();
    TF_Mbgl_Modi editor(set.session(), "MB0001", nullptr, &prompt);
    editor.show();
    const struct {
        const char* name;
        DataGrid* grid;
        const char* footer;
        bool red;
    } cases[] = { { "front desk", f.cxGrid1View, "配件数：1", false },
        { "template editor", editor.cxGrid1View, "记录数：1", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.grid->rowCount(), 1);
        EXPECT_EQ(c.grid->footerText("gc_name"), QString::fromUtf8(c.footer));
        const kav::GridModel* m = c.grid->model();
        const QVariant colour = m->data(m->index(0, m->columnOf("pz_zje")), Qt::ForegroundRole);
        EXPECT_EQ(colour.value<QColor>() == QColor(Qt::red), c.red);
        const QVariant price = m->data(m->index(0, m->columnOf("pz_dj")), Qt::ForegroundRole);
        EXPECT_NE(price.value<QColor>(), QColor(Qt::red));
    }
    editor.reject();
    f.hide();
}

// A deleted template leaves the list and the one that followed it becomes
// current, the one before it when it was the last; the list is not searched
// again.
TEST_F(QtMainFormTest, TemplateDeletedLeavesTheFollowingOneCurrent)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    auto addTemplate = [&](const QString& number) {
        set.db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_hjje,mb_xsje,mb_gy,mb_mr,mb_rq,a_name) "
                      "values (?,?,'',0,0,1,0,?,'admin')",
            { number, number, today });
    };
    for (const char* n : { "MB0001", "MB0002", "MB0003", "MB0004" })
        addTemplate(QString::fromLatin1(n));
    TF_Mbgl m(set.session(), nullptr, &prompt);
    m.show();
    ASSERT_EQ(m.cxGrid11View->rowCount(), 4); // newest first
    const struct {
        const char* deleted;
        const char* current;
    } cases[] = { { "MB0003", "MB0002" }, { "MB0001", "MB0002" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        ASSERT_TRUE(m.cxGrid11View->locate(QStringLiteral("gl_djh"), QString::fromLatin1(c.deleted)));
        prompt.clear();
        prompt.yes();
        m.btnDeleClick();
        EXPECT_EQ(prompt.texts(), QStringList { "您确定要删除该模板信息吗！" });
        EXPECT_EQ(m.cxGrid11View->currentText(QStringLiteral("gl_djh")), c.current);
        EXPECT_EQ(m.khmsg->text(), QString::fromLatin1(c.current) + " " + c.current);
    }
    EXPECT_EQ(m.cxGrid11View->rowCount(), 2);
    m.hide();
}

// The memo of a template header and of a warranty note takes 200 characters:
// a keystroke beyond is refused, a paste keeps what fits.
TEST_F(QtMainFormTest, TemplateAndWarrantyMemosTakeTwoHundredCharacters)
{
    TF_Mbgl_Add header(set.session(), nullptr, &prompt);
    TF_Bxsm_Edit note(set.session(), 0, nullptr, &prompt);
    const struct {
        const char* name;
        QDialog* dialog;
        QPlainTextEdit* memo;
    } cases[] = { { "template header", &header, header.tnote }, { "warranty note", &note, note.tnote } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.dialog->show();
        c.memo->setFocus();
        c.memo->setPlainText(QString(199, QLatin1Char('a')));
        c.memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(c.memo, QStringLiteral("bc"));
        EXPECT_EQ(c.memo->toPlainText(), QString(199, QLatin1Char('a')) + "b");
        // A paste in the middle keeps what fits, and the text after it.
        c.memo->setPlainText(QString(190, QLatin1Char('a')) + "z");
        QTextCursor at = c.memo->textCursor();
        at.setPosition(10);
        c.memo->setTextCursor(at);
        c.memo->insertPlainText(QString(20, QLatin1Char('x')));
        EXPECT_EQ(c.memo->toPlainText(), QString(10, 'a') + QString(9, 'x') + QString(180, 'a') + "z");
        c.dialog->reject();
    }
}

TEST_F(QtMainFormTest, TemplateWindowsMakeEditAndChooseATemplate)
{
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    addPart(f, "CPU", "CPU1");
    addPart(f, "内存", "MEM1");
    // Saved as a template from the front desk: its lines go with it.
    onModal<TF_Mbgl_Add>([](TF_Mbgl_Add* d) {
        EXPECT_TRUE(d->chkGy->isChecked());
        EXPECT_FALSE(d->chkMr->isChecked());
        d->tname->setText("办公");
        d->tnote->setPlainText("两条内存");
        d->btnOkClick();
    });
    f.btnRMbClick();
    EXPECT_EQ(prompt.last(), "模板创建成功！");
    const QString djh = set.db().value("select gl_djh from qmv_pzmb where mb_name='办公'");
    ASSERT_FALSE(djh.isEmpty());
    EXPECT_EQ(set.db().value("select count(*) from qmv_pzmbnr where gl_djh=?", { djh }), "2");

    onModal<TF_Mbgl>([&](TF_Mbgl* m) {
        ASSERT_EQ(m->cxGrid11View->rowCount(), 1); // the built-in one is dated 2012
        EXPECT_EQ(m->khmsg->text(), djh + " 办公");
        EXPECT_EQ(m->cxGrid12View->rowCount(), 2);
        for (const auto& [height, panel] : { std::pair { 600, 273 }, std::pair { 1000, 356 } }) {
            m->resize(1000, height);
            QApplication::processEvents();
            EXPECT_EQ(m->cxGrid12View->maximumHeight(), panel - 36) << height;
        }
        // The line editor: the memory slot moves up, and the save asks for
        // the header first.
        onModal<TF_Mbgl_Modi>([&](TF_Mbgl_Modi* e) {
            DataGrid* g = e->cxGrid1View;
            ASSERT_EQ(g->rowCount(), 2);
            ASSERT_TRUE(g->locate("g_sn", "MEM1"));
            e->btnMoveClick(true);
            EXPECT_EQ(g->text(0, "g_sn"), "MEM1");
            onModal<TF_Mbgl_Add>([](TF_Mbgl_Add* h) {
                EXPECT_EQ(h->tname->text(), "办公");
                h->chkMr->setChecked(true);
                h->btnOkClick();
            });
            e->btnSaveClick();
        });
        m->btnModiClick();
        EXPECT_EQ(set.db().value("select group_concat(g_sn,',') from (select g_sn from qmv_pzmbnr where gl_djh=? "
                                 "order by mb_order)",
                      { djh }),
            "MEM1,CPU1");
        EXPECT_EQ(set.db().value("select mb_mr from qmv_pzmb where gl_djh=?", { djh }), "True");
        prompt.yes();
        m->btnSeleClick();
    });
    f.btn_MbClick();
    EXPECT_EQ(prompt.last(), "导入的模板内容将覆盖在主窗口中显示的当前配置单信息，\r\n\r\n确定要导入该模板吗？");
    f.cxGrid1View->reload();
    ASSERT_EQ(f.cxGrid1View->rowCount(), 2);
    EXPECT_EQ(f.cxGrid1View->text(0, "g_name"), set.db().value("select g_name from qmv_goods where g_sn='MEM1'"));
    f.hide();
}

// A new account set: the built-in template has no lines and the only goods
// category is 默认类别. The first sheet is filled from the window: after a
// template import (F4) the grid lists the slots, a slot comes from the slot
// editor (F8 编辑模板配件), its part from the part picker (the 规格型号 cell),
// a price is typed in.
class FrontDeskFirstDayTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        addGoods("G1", "品牌台式主机", "PPTS", "台", 5999, 3, 4000);
        addGoods("G2", "液晶显示器", "YJXSQ", "台", 899, 3, 600);
    }

    // A goods item of 默认类别 at a sale price, with stock received at a cost.
    void addGoods(const QString& code, const QString& name, const QString& jm, const QString& unit, double price,
        double stock, double cost)
    {
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                      "dw_name,g_sptm,gc_sn,g_gdcbj,gg_name,color_name) values (?,?,?,0,0,0,?,?,0,0,0,0,?,'','1000',0,"
                      "'','')",
            { code, name, jm, price, price, unit });
        receiveStock(set.session(), code, stock, cost);
    }

    // F8 编辑模板配件: one slot of 默认类别 added in the slot editor.
    void addSlot(TF_QtMainForm& f)
    {
        onModal<TF_Mbgl_Addpj>([](TF_Mbgl_Addpj* d) {
            ASSERT_TRUE(d->tree->selectText("默认类别"));
            emit d->tree->itemClicked(d->tree->currentItem(), 0);
            d->btnRightClick();
            d->accept();
        });
        QAction* edit = nullptr;
        for (QAction* a : f.PopupMenu_Qtgn->actions())
            if (a->text() == "编辑模板配件(&Y)")
                edit = a;
        ASSERT_NE(edit, nullptr);
        edit->trigger();
    }

    // F4 导入模板: the built-in template (dated 2012, so the list's range is
    // widened first) replaces the sheet; from then on the grid lists every
    // slot of the sheet, those still without a part too.
    void importBuiltIn(TF_QtMainForm& f)
    {
        onModal<TF_Mbgl>([this](TF_Mbgl* m) {
            m->tdate11->setDate(QDate(2000, 1, 1));
            QTest::keyClick(m, Qt::Key_F2);
            ASSERT_TRUE(m->cxGrid11View->locate(QStringLiteral("gl_djh"), QStringLiteral("xt0001")));
            prompt.yes();
            m->btnSeleClick();
        });
        f.btn_MbClick();
    }

    // 保存为模板: the sheet's slots as the operator's default template.
    void saveAsDefaultTemplate(TF_QtMainForm& f, const QString& name, const QString& note)
    {
        onModal<TF_Mbgl_Add>([name, note](TF_Mbgl_Add* d) {
            d->tname->setText(name);
            d->tnote->setPlainText(note);
            d->chkMr->setChecked(true);
            d->btnOkClick();
        });
        f.btnRMbClick();
    }

    // The part picker on the grid's current slot.
    void pickPart(TF_QtMainForm& f, const QString& goods)
    {
        onModal<TF_Pjxz>([goods](TF_Pjxz* p) {
            ASSERT_TRUE(p->cxGridView->locate(QStringLiteral("g_sn"), goods));
            p->btnOkClick();
        });
        f.choosePartClick();
    }
};

TEST_F(FrontDeskFirstDayTest, FillsTheFirstSheetFromTheWindow)
{
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    DataGrid* g = f.cxGrid1View;
    EXPECT_EQ(g->rowCount(), 0);

    addSlot(f);
    addSlot(f);
    // The sheet's grid lists the lines that hold a part: the slots are there
    // but not shown.
    EXPECT_EQ(g->rowCount(), 0);
    // Nothing to sell yet.
    f.btn_ZhtjClick();
    EXPECT_EQ(prompt.last(), "单据中没有配件信息，不能保存！");

    // Saved as the operator's default template: the slots are stored without parts.
    saveAsDefaultTemplate(f, "家用整机", "主机和显示器");
    const QString tmpl = set.db().value("select gl_djh from qmv_pzmb where mb_name='家用整机'");
    EXPECT_EQ(set.db().value("select count(*) from qmv_pzmbnr where gl_djh=? and g_sn=''", { tmpl }), "2");

    // After a template import the grid lists every slot: new ones show, still
    // without parts, and take a price as any line does.
    importBuiltIn(f);
    EXPECT_EQ(g->rowCount(), 0);
    addSlot(f);
    addSlot(f);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->text(0, "gc_name"), "默认类别");
    EXPECT_EQ(g->text(0, "g_name"), "");
    EXPECT_TRUE(g->model()->setData(g->model()->index(0, 2), "100"));
    QApplication::processEvents();
    EXPECT_EQ(set.db().value("select pz_dj from qmv_pzzctmp where id=?", { g->value(0, "id") }), "100");

    g->setCurrentRow(0);
    pickPart(f, "G1");
    g->setCurrentRow(1);
    pickPart(f, "G2");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->text(0, "g_name"), "品牌台式主机");
    EXPECT_EQ(g->text(1, "pz_dj"), "899");
    // The price cell takes six typed characters.
    g->view()->setCurrentIndex(g->model()->index(0, 2));
    g->view()->edit(g->model()->index(0, 2));
    auto* priceBox = g->view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(priceBox, nullptr);
    priceBox->selectAll();
    QTest::keyClicks(priceBox, "6099.505");
    EXPECT_EQ(priceBox->text(), "6099.5");
    emit g->view()->itemDelegateForColumn(2)->commitData(priceBox);
    QApplication::processEvents();
    EXPECT_EQ(g->text(0, "pz_dj"), "6099.5");
    QApplication::processEvents();
    EXPECT_EQ(g->footerText("pz_zje"), "￥6,998.50");
    // The quantity cell takes whole numbers, key by key, as a spin box of 1
    // to 100 does: the point is refused, the next digit joins the number.
    const QModelIndex quantity = g->model()->index(1, g->model()->columnOf(QStringLiteral("pz_sl")));
    g->view()->setCurrentIndex(quantity);
    g->view()->edit(quantity);
    auto* quantityBox = qobject_cast<QLineEdit*>(g->view()->indexWidget(quantity));
    ASSERT_NE(quantityBox, nullptr);
    quantityBox->selectAll();
    for (const char* key : { "1", ".", "5" })
        QTest::keyClicks(quantityBox, key);
    EXPECT_EQ(quantityBox->text(), "15");
    QTest::keyClick(quantityBox, Qt::Key_Backspace);
    EXPECT_EQ(quantityBox->text(), "1");
    QTest::keyClick(quantityBox, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(set.db().value("select pz_sl from qmv_pzzctmp where id=?", { g->value(1, "id") }), "1");
    f.tkh->setText("普通客户");
    f.resize(1280, 720);
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        f.grab().save(QDir(dir).filePath("qt_main_form_first_sheet.png"));

    const QString first = f.gldjh->text();
    onModal<TF_Fukuan>([](TF_Fukuan* p) {
        EXPECT_EQ(p->tsfje->text(), "￥6,998.50");
        p->accept();
    });
    f.btn_ZhtjClick();
    Db& db = set.db();
    EXPECT_EQ(db.value("select ls_yfje||'/'||ls_sfje||'/'||ls_status from qmv_lsxsd where gl_djh=?", { first }),
        "6998.5/6998.5/1");
    EXPECT_EQ(db.value("select count(*) from qmv_lsxssp where gl_djh=?", { first }), "2");
    EXPECT_EQ(db.value("select kc_sl from qmv_kcsp where g_sn='G1' and ck_sn='100001'"), "2");

    // The template kept the two slots without their parts; a template
    // brings only its parts, so the next sheet starts empty.
    ASSERT_NE(f.gldjh->text(), first);
    EXPECT_EQ(g->rowCount(), 0);
    f.hide();
}

#ifdef KAV_SCREENSHOTS
// A fresh set's front desk as an operator fills its first sheet: four slots
// from the slot editor, a part in each from the picker, kept as the default
// template, the front desk opened again on them, a price and a quantity
// typed; then the settlement with a discount and the customer list. The file
// names carry the screen's size (run once more on a 1366 x 768 screen with
// KAV_SCREENSHOT_PLATFORM=offscreen:configfile=<a screen of that size>).
TEST_F(FrontDeskFirstDayTest, FirstSheetScreenshots)
{
    addGoods("G3", "金士顿 DDR4 3200 16G 台式机内存条", "JSD", "条", 329, 10, 260);
    addGoods("G4", "罗技 MK275 无线键鼠套装", "LJ", "套", 99, 10, 60);
    const SkinApplied skin;
    {
        TF_QtMainForm f(set.session(), nullptr, &prompt);
        f.show();
        QApplication::processEvents();
        importBuiltIn(f);
        for (int i = 0; i < 4; ++i)
            addSlot(f);
        const QStringList parts { "G1", "G2", "G3", "G4" };
        for (int i = 0; i < parts.size(); ++i) {
            f.cxGrid1View->setCurrentRow(i);
            pickPart(f, parts[i]);
        }
        saveAsDefaultTemplate(f, "家用整机", "主机、显示器、内存和键鼠");
        f.hide();
    }
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    DataGrid* g = f.cxGrid1View;
    ASSERT_EQ(g->rowCount(), 4);
    const int price = g->model()->columnOf(QStringLiteral("pz_dj"));
    const int quantity = g->model()->columnOf(QStringLiteral("pz_sl"));
    ASSERT_TRUE(g->model()->setData(g->model()->index(0, price), "6099.5"));
    ASSERT_TRUE(g->model()->setData(g->model()->index(2, quantity), "2"));
    f.tnote->setText("周六上门安装，送货到家");
    g->setCurrentRow(3);
    QApplication::processEvents();
    const QSize screen = f.screen()->size();
    const QString size = QStringLiteral("_%1x%2").arg(screen.width()).arg(screen.height());
    const QString dir = kavtest::screenshotDir();
    f.grab().save(QDir(dir).filePath("qt_main_form_first_sheet" + size + ".png"));

    onModal<TF_Fukuan>([dir, size](TF_Fukuan* p) {
        p->tyhje->setText("58.5");
        emit p->tyhje->textEdited("58.5");
        QApplication::processEvents();
        p->grab().save(QDir(dir).filePath("qt_fukuan" + size + ".png"));
        p->reject();
    });
    f.btn_ZhtjClick();

    f.tkh->setText("普");
    emit f.tkh->textEdited("普");
    QApplication::processEvents();
    f.grab().save(QDir(dir).filePath("qt_main_form_customer_list" + size + ".png"));
    f.hide();
}
#endif

// The printed sheet gives the customer's address a line of its own, wide
// enough for the default customer's long address, so that it never runs
// into the sheet's number.
TEST_F(QtMainFormTest, PrintedSheetGivesTheAddressItsOwnLine)
{
    const QString path
        = reportTemplatePath(QStringLiteral(KAV_SOURCE_DIR "/resources/program"), QStringLiteral("pzmb.fr3"));
    const ReportTemplate t = ReportTemplate::load(path);
    const Band* header = t.band(BandType::PageHeader);
    ASSERT_NE(header, nullptr);
    const ReportObject* address = nullptr;
    for (const ReportObject& o : header->objects)
        if (o.text.contains("[khAddress]"))
            address = &o;
    ASSERT_NE(address, nullptr);
    const QRectF box(address->x, address->y, address->width, address->height);
    for (const ReportObject& o : header->objects) {
        if (&o == address)
            continue;
        EXPECT_FALSE(box.intersects(QRectF(o.x, o.y, o.width, o.height))) << o.text.toStdString();
    }

    const QString text = "地址：" + set.db().value("select kh_address from qmv_khxx where kh_sn='100001'");
    QFont font(address->fontFamily.isEmpty() ? t.page.fontFamily : address->fontFamily);
    font.setPointSizeF(address->fontSize > 0 ? address->fontSize : t.page.fontSize);
    QImage at72(1, 1, QImage::Format_RGB32); // one pixel a point
    at72.setDotsPerMeterX(2835);
    at72.setDotsPerMeterY(2835);
    const double mm = QFontMetricsF(font, &at72).horizontalAdvance(text) * 25.4 / 72;
    EXPECT_LT(mm + 2, address->width) << text.toStdString();

    const QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    Report report;
    report.loadFromFile(path);
    report.setVariable("khName", "普通客户");
    report.setVariable("khAddress", text.mid(3));
    report.setVariable("jhDate", "2026-12-14");
    report.setDataSet(Report::kLineDataSet,
        set.db().rows("select 'XS26121410001' as gl_djh,'CPU' as gc_name,'酷睿i7' as g_name,2999 as pz_dj,"
                      "1 as pz_sl,2999 as pz_zje,'一年保修,一月保换' as bx_mc"));
    ASSERT_GE(report.prepare(), 1);
    QImage img(int(report.pageSizeMm().width() * 4), int(report.pageSizeMm().height() * 4), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    report.renderPage(painter, 0, 4.0);
    painter.end();
    img.copy(0, 0, img.width(), img.height() / 4).save(QDir(dir).filePath("pzmb_header.png"));
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

// The settlement dialog the front desk keeps while a sheet is not posted
// shows, after the settings changed, what a new front desk's shows once it
// is active: the font size of the moment, the sheet's amounts and no
// amount typed at the earlier showing.
TEST_F(QtMainFormTest, TheKeptSettlementShowsWhatANewOneShowsAfterTheSettingsChanged)
{
    auto shot = [](TF_Fukuan* p) {
        // Once it is active, as the operator meets it.
        p->activateWindow();
        QApplication::processEvents();
        return QStringList { p->focusWidget() == p->tsfje ? QStringLiteral("focus 结算金额")
                                                          : QStringLiteral("focus elsewhere"),
            QString::number(p->font().pointSize()), p->yfje->text(), p->tsfje->text(), p->tyhje->text(),
            p->tjzje->text(), QString::number(p->tsfje->maxLength()), QString::number(p->tyhje->maxLength()) };
    };
    TF_QtMainForm kept(set.session(), nullptr, &prompt);
    kept.show();
    QApplication::processEvents();
    addPart(kept, "CPU", "CPU1");
    onModal<TF_Fukuan>([](TF_Fukuan* p) {
        QTest::keyClicks(p->tyhje, QStringLiteral("1"));
        p->reject();
    });
    kept.btn_ZhtjClick();
    ASSERT_NE(kept.fukuan(), nullptr);
    kept.hide();
    set.db().exec("update qmv_xtcs set cs_cs031='4', cs_jews='4', cs_hbfh='$'");
    kav::loadSystemSettings(set.session());
    QStringList again, fresh;
    kept.show();
    QApplication::processEvents();
    // A showing starts a new sheet.
    addPart(kept, "CPU", "CPU1");
    onModal<TF_Fukuan>([&](TF_Fukuan* p) {
        again = shot(p);
        p->reject();
    });
    kept.btn_ZhtjClick();
    kept.hide();
    TF_QtMainForm other(set.session(), nullptr, &prompt);
    other.show();
    QApplication::processEvents();
    addPart(other, "CPU", "CPU1");
    onModal<TF_Fukuan>([&](TF_Fukuan* p) {
        fresh = shot(p);
        p->reject();
    });
    other.btn_ZhtjClick();
    other.hide();
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_EQ(fresh[1], QStringLiteral("12"));
    EXPECT_EQ(again, fresh);
}

} // namespace
} // namespace kavtest
