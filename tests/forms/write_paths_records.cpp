// Write paths of the two-PC walk: operators, dictionaries, goods, bills of materials, imports and account sets.
#include "write_paths_walk.h"

#include "test_data.h"

#include "core/prompt.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace kavtest::writepaths {

namespace {

// A target of `table` whose new row takes `number` again in case (c), and
// whose `changeCol` the other PC sets to `changeValue` in case (a).
Target rowOf(const char* table, const char* number, const char* changeCol, const QVariant& changeValue)
{
    Target t;
    t.table = QString::fromLatin1(table);
    t.numberCol = QString::fromLatin1(number);
    t.changeCol = QString::fromLatin1(changeCol);
    t.changeValue = changeValue;
    return t;
}

// Clicks the visible, enabled button of `md` whose caption starts with `caption`.
bool clickButton(QWidget* md, const QString& caption)
{
    for (QPushButton* b : md->findChildren<QPushButton*>())
        if (b->isVisibleTo(md) && b->isEnabled() && b->text().remove(QLatin1Char('&')).startsWith(caption)) {
            b->click();
            return true;
        }
    return false;
}

// Types `text` over the number of the first box `Box` of `md` and presses
// the button whose caption starts with `button`.
template <class Box>
bool typeNumber(QDialog* md, const QString& text, const QString& button)
{
    auto* box = md->findChild<Box*>();
    if (!box)
        return false;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    return clickButton(md, button);
}

WritePath withFill(WritePath p, std::function<bool(QDialog*, const Target&)> fill)
{
    p.fill = std::move(fill);
    return p;
}

// An operator copied from the built-in one under a new code and name; put to
// use by a purchase receipt saved under his name (receipts keep the operator
// by name).
Target operatorRow()
{
    Target t = masterRow(QStringLiteral("qmv_admin"), QStringLiteral("a_sn"), QStringLiteral("a_name"), QStringLiteral("900009"),
        { { "a_jy", 0 }, { "a_jyt", 0 } }, {});
    t.use = [](WalkTest& w, const QString& number) {
        const QString name = w.db().value(QStringLiteral("select a_name from qmv_admin where a_sn=?"), { number });
        w.purchase(QStringLiteral("CJ"), today(), { { "A", 5, 1 } }, 0, QStringLiteral("1"), { { "a_name", name } });
    };
    return t;
}

// A staff member (the handler picker's list), as the staff window's paths.
Target staffRow()
{
    return masterRow(QStringLiteral("qmv_user"), QStringLiteral("u_sn"), QStringLiteral("u_name"), QStringLiteral("100009"), {},
        QStringLiteral("u_sn"));
}

// A supplier or customer as the main table's party paths, with a short code
// the short-code dialog shows.
Target partyRow(const QString& table, const QString& prefix, const QList<QPair<QString, QVariant>>& more)
{
    Target t = masterRow(table, prefix + QStringLiteral("_sn"), prefix + QStringLiteral("_name"), QStringLiteral("100009"), more,
        prefix + QStringLiteral("_sn"));
    const auto make = t.make;
    t.make = [make, table, prefix](WalkTest& w) {
        const QString code = make(w);
        w.db().exec(QStringLiteral("update %1 set %2_jm='JM9' where %2_sn=?").arg(table, prefix), { code });
        return code;
    };
    return t;
}

Target supplierRow()
{
    return partyRow(QStringLiteral("qmv_ghsxx"), QStringLiteral("ghs"), { { "ghs_lwje", 0 } });
}

Target customerRow()
{
    return partyRow(QStringLiteral("qmv_khxx"), QStringLiteral("kh"), { { "kh_forbid", 0 }, { "kh_lwje", 0 } });
}

// The same party, its short code changed in case (a).
Target partyShortCode(Target t, const QString& col)
{
    t.changeCol = col;
    t.changeValue = QStringLiteral("QTJM");
    return t;
}

// A dictionary entry the goods keep by name (model numbers, shelves); put to
// use by goods A naming it.
Target dictionaryRow(const QString& table, const QString& codeCol, const QString& nameCol)
{
    Target t = masterRow(table, codeCol, nameCol, QStringLiteral("109"), {}, {});
    t.use = [table, codeCol, nameCol](WalkTest& w, const QString& number) {
        w.db().exec(QStringLiteral("update qmv_goods set %1=(select %1 from %2 where %3=?) where g_sn='A'").arg(nameCol, table, codeCol),
            { number });
    };
    return t;
}

// Goods A queued for 3 barcode labels (one queue row a goods).
Target labelQueueRow()
{
    Target t = rowOf("qmv_tm", "g_sn", "tm_sl", 7);
    t.make = [](WalkTest& w) {
        w.db().exec(QStringLiteral("delete from qmv_tm"));
        w.insert(QStringLiteral("qmv_tm"), { { "g_sn", "A" }, { "tm_sl", 3 } });
        return QStringLiteral("A");
    };
    t.noUse = QStringLiteral("a print queue row no other row refers to; printing reads it and leaves it as it is");
    return t;
}

// Types `count` into the label count dialog and saves.
bool typeLabelCount(QDialog* md, const Target&)
{
    return typeNumber<QSpinBox>(md, QStringLiteral("5"), QStringLiteral("保存"));
}

// A summary row of an earlier settlement.
Target settlementRow()
{
    Target t = rowOf("qmv_nj", "nj_year", "nj_xm", QStringLiteral("另一台电脑的项目"));
    t.make = [](WalkTest& w) {
        w.insert(QStringLiteral("qmv_nj"), { { "nj_jsrq", "2025-01-02" }, { "nj_year", "2024-12-31" }, { "nj_xm", "商品销售" },
                                               { "nj_ds", 3 }, { "nj_sl", 4 }, { "nj_je", 50 } });
        return QStringLiteral("2024-12-31");
    };
    t.noUse = QStringLiteral("a summary row of a settlement that ran; nothing refers to it");
    return t;
}

// The goods lists show enabled goods of a category: `code` is one, in the
// first category, of a unit the unit list offers (the goods dialog shows
// no other).
void placeInFirstCategory(WalkTest& w, const QString& code)
{
    w.db().exec(QStringLiteral("update qmv_goods set g_jy=0,g_zhxs=1,dw_name=(select dw_name from qmv_dw order by id limit 1),"
                               "gc_sn=(select gc_sn from qmv_goodsclass order by gc_key limit 1),"
                               "gc_cid=(select gc_cid from qmv_goodsclass order by gc_key limit 1) where g_sn=?"),
        { code });
}

// Goods G9, used by nothing, with its stock rows; put to use by a pending
// sale of it.
Target goodsRow()
{
    Target t = rowOf("qmv_goods", "g_sn", "g_name", QStringLiteral("另一台电脑改的名"));
    t.children = { QStringLiteral("qmv_kcsp") };
    t.make = [](WalkTest& w) {
        w.addGoods(QStringLiteral("G9"));
        placeInFirstCategory(w, QStringLiteral("G9"));
        return QStringLiteral("G9");
    };
    t.use = [](WalkTest& w, const QString& number) { w.sale(QStringLiteral("XS"), today(), { { number, 9, 1, 1, -1, 5 } }, 0); };
    return t;
}

// Goods G9 as above, its short code (g_jm, "G9") changed in case (a).
Target goodsShortCode()
{
    Target t = goodsRow();
    t.changeCol = QStringLiteral("g_jm");
    t.changeValue = QStringLiteral("QTJM");
    return t;
}

// The batch delete dialog, opened on the selected goods: 确认删除(F5), the
// question answered yes.
bool confirmBatchDelete(QDialog* md, const Target&)
{
    return clickButton(md, QStringLiteral("确认删除"));
}

// The minimum stock dialog of the selected goods: 8 typed, confirmed (the
// question answered yes).
bool typeMinStock(QDialog* md, const Target&)
{
    return typeNumber<QDoubleSpinBox>(md, QStringLiteral("8"), QStringLiteral("确认"));
}

// The category dialog of the selected goods: the first category under the
// root chosen, confirmed.
bool chooseOtherCategory(QDialog* md, const Target&)
{
    auto* tree = md->findChild<QTreeWidget*>();
    if (!tree || !tree->topLevelItem(0))
        return false;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    root->setExpanded(true);
    tree->setCurrentItem(root->childCount() > 0 ? root->child(0) : root);
    QApplication::processEvents();
    return clickButton(md, QStringLiteral("确定"));
}

// Product K9 with a bill of materials of one component (2 of goods B from
// the default warehouse, with a note its dialog shows).
void makeKit(WalkTest& w)
{
    w.addGoods(QStringLiteral("K9"));
    placeInFirstCategory(w, QStringLiteral("K9"));
    w.db().exec(QStringLiteral("update qmv_goods set g_tssp=1 where g_sn='K9'"));
    w.insert(QStringLiteral("qmv_plxx"),
        { { "g_sn", "K9" }, { "pl_gsn", "B" }, { "ck_sn", "100001" }, { "pl_sl", 2 }, { "pl_note", "原备注" }, { "pl_flag", 0 } });
}

// The product of a bill (its goods row, the components by its code); put to
// use by a pending production receipt of it.
Target kitProduct()
{
    Target t = rowOf("qmv_goods", "g_sn", "g_name", QStringLiteral("另一台电脑改的名"));
    t.children = { QStringLiteral("qmv_plxx") };
    t.make = [](WalkTest& w) {
        makeKit(w);
        return QStringLiteral("K9");
    };
    t.use = [](WalkTest& w, const QString& number) {
        w.stockDoc(QStringLiteral("SC"), today(), { { "de_sn", "100001" }, { "sc_flag", 1 } },
            { { { "g_sn", number }, { "sc_sl", 1 }, { "sc_dj", 6 }, { "sc_zje", 6 }, { "sc_bz", "" } } });
    };
    return t;
}

// The one component of product K9's bill.
Target kitComponent()
{
    Target t = rowOf("qmv_plxx", "g_sn", "pl_note", QStringLiteral("另一台电脑的备注"));
    t.make = [](WalkTest& w) {
        makeKit(w);
        return QStringLiteral("K9");
    };
    t.noUse = QStringLiteral("a component row no other row refers to (production reads the bill when it posts)");
    return t;
}

// The product list of the bills window: product `number` selected; its
// component list when the path acts on a component.
std::function<kav::DataGrid*(QDialog*, QWidget*, qint64, const QString&)> kitList(bool component)
{
    return [component](QDialog* d, QWidget* page, qint64 id, const QString& number) -> kav::DataGrid* {
        kav::DataGrid* products = nullptr;
        kav::DataGrid* components = nullptr;
        for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>())
            if (g->isVisibleTo(d))
                (g->isColumnShown(QStringLiteral("pl_gsn")) ? components : products) = g;
        if (!products || !components || !products->locate(QStringLiteral("g_sn"), number))
            return nullptr;
        QApplication::processEvents();
        if (!component)
            return products;
        return components->locate(QStringLiteral("id"), id) ? components : nullptr;
    };
}

// In the bill editor (opened by 添加配料 on the product), the operator
// selects the component and runs `command`; a dialog it opens gets one
// character appended to its note box and is confirmed.
std::function<bool(QDialog*, const Target&)> inKitEditor(const QString& command)
{
    return [command](QDialog* md, const Target& t) {
        auto* editor = qobject_cast<kav::TF_Cppl_Add2*>(md);
        if (!editor || editor->gridComponents->rowCount() == 0)
            return false;
        editor->gridComponents->setCurrentRow(0);
        bool typed = true;
        QTimer nested;
        nested.setSingleShot(true);
        QObject::connect(&nested, &QTimer::timeout, [&typed, md, t] {
            auto* q = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!q || q == md)
                return;
            // The note as read is typed on; a row gone meanwhile shows none,
            // and the operator confirms what the dialog shows.
            for (QLineEdit* e : q->findChildren<QLineEdit*>())
                if (e->isVisibleTo(q) && (e->text() == QStringLiteral("原备注") || e->text() == t.changeValue.toString())) {
                    e->setFocus();
                    QTest::keyClick(e, Qt::Key_End);
                    QTest::keyClicks(e, QStringLiteral("Z"));
                    break;
                }
            typed = clickButton(q, QStringLiteral("确定"));
            if (q->isVisible())
                q->reject();
        });
        nested.start(50);
        if (!clickButton(editor, command))
            return false;
        QApplication::processEvents();
        return typed;
    };
}

WritePath withLocate(WritePath p, std::function<kav::DataGrid*(QDialog*, QWidget*, qint64, const QString&)> locate)
{
    p.locate = std::move(locate);
    return p;
}

// ---------------------------------------------------------------- imports

// The workbook `name` of the walk's imports, written by a target's maker.
QString walkBook(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

QString captionOf(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Clicks the button of `md` whose caption starts with `button` and picks
// `path` in the file dialog it opens, as the operator chooses a workbook.
bool clickChoosingFile(QDialog* md, const QString& button, const QString& path)
{
    bool chosen = false;
    QTimer files;
    QObject::connect(&files, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fd)
            return;
        fd->selectFile(path);
        // Its name box takes the whole path where the dialog has not
        // listed the folder yet; taken as chosen once the dialog gives it.
        if (auto* box = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); box && fd->selectedFiles().value(0) != path)
            box->setText(path);
        if (QFileInfo(fd->selectedFiles().value(0)) != QFileInfo(path))
            return;
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
        chosen = true;
    });
    files.start(20);
    const bool clicked = clickButton(md, button);
    files.stop();
    QApplication::processEvents();
    return clicked && chosen;
}

// Runs `item` of the menu of the page's button `button`: the import a menu
// button offers beside the one its own path drives.
std::function<bool(QDialog*, QWidget*)> menuItem(const QString& button, const QString& item)
{
    return [button, item](QDialog* d, QWidget* page) {
        for (auto* b : page->findChildren<QToolButton*>())
            if (b->isVisibleTo(d) && b->menu() && captionOf(b->text()) == button)
                for (QAction* a : b->menu()->actions())
                    if (a->isVisible() && a->isEnabled() && captionOf(a->text()) == item) {
                        a->trigger();
                        QApplication::processEvents();
                        return true;
                    }
        return false;
    };
}

WritePath withRun(WritePath p, std::function<bool(QDialog*, QWidget*)> run)
{
    p.run = std::move(run);
    return p;
}

WritePath withRead(WritePath p, std::function<bool(QDialog*, const Target&)> read)
{
    p.read = std::move(read);
    return p;
}

// Goods G9 as the goods list's paths, priced 10, its sale price changed
// in case (a).
Target pricedGoods()
{
    Target t = goodsRow();
    t.changeCol = QStringLiteral("g_sj");
    t.changeValue = 7;
    const auto make = t.make;
    t.make = [make](WalkTest& w) {
        const QString code = make(w);
        w.db().exec(QStringLiteral("update qmv_goods set g_sj=10 where g_sn=?"), { code });
        return code;
    };
    return t;
}

// The price workbook: goods G9 at 12.5.
Target goodsForPrices()
{
    Target t = pricedGoods();
    const auto make = t.make;
    t.make = [make](WalkTest& w) {
        const QString code = make(w);
        kavtest::writeSheet(walkBook(QStringLiteral("prices.xlsx")), { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价") },
            { { code, w.db().value(QStringLiteral("select g_name from qmv_goods where g_sn=?"), { code }), 12.5 } });
        return code;
    };
    return t;
}

// The price import: 下一步, then 打开并导入 with the workbook, its sale price.
bool importPrices(QDialog* md, const Target&)
{
    return clickButton(md, QStringLiteral("下一步"))
        && clickChoosingFile(md, QStringLiteral("打开并导入"), walkBook(QStringLiteral("prices.xlsx")));
}

// The auxiliary unit workbook: goods G9 under its name, in a unit of the
// unit list other than its own, 12 to one; the import offered
// (auxiliary units switched on). Its name is changed in case (a): the
// check list shows it, and a row whose name differs is not written.
Target goodsForUnits()
{
    Target t = pricedGoods();
    t.changeCol = QStringLiteral("g_name");
    t.changeValue = QStringLiteral("另一台电脑改的名");
    const auto make = t.make;
    t.make = [make](WalkTest& w) {
        const QString code = make(w);
        w.s().settings.values.insert(QStringLiteral("cs_fzdw"), QStringLiteral("1"));
        if (w.db().value(QStringLiteral("select count(*) from qmv_dw")).toInt() < 2)
            w.insert(QStringLiteral("qmv_dw"), { { "dw_sn", "109" }, { "dw_name", "箱" } });
        const QString unit = w.db().value(
            QStringLiteral("select dw_name from qmv_dw where dw_name<>(select dw_name from qmv_goods where g_sn=?) order by id limit 1"), { code });
        kavtest::writeSheet(walkBook(QStringLiteral("units.xlsx")),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("转换系数"), QStringLiteral("条码") },
            { { code, w.db().value(QStringLiteral("select g_name from qmv_goods where g_sn=?"), { code }), unit, 12, QString() } });
        return code;
    };
    return t;
}

// 打开文件 with the workbook: the check list is read.
std::function<bool(QDialog*, const Target&)> openBook(const QString& name)
{
    return [name](QDialog* md, const Target&) { return clickChoosingFile(md, QStringLiteral("打开文件"), walkBook(name)); };
}

// 下一步, then 导入 of what was read.
bool importRead(QDialog* md, const Target&)
{
    return clickButton(md, QStringLiteral("下一步")) && clickButton(md, QStringLiteral("导入"));
}

// `t` with the component workbook its import reads: 3 of goods A from the
// default warehouse.
Target withComponentBook(Target t)
{
    const auto make = t.make;
    t.make = [make](WalkTest& w) {
        const QString code = make(w);
        kavtest::writeSheet(walkBook(QStringLiteral("components.xlsx")),
            { QStringLiteral("配料编号"), QStringLiteral("配料名称"), QStringLiteral("配料数量"), QStringLiteral("配料仓库"), QStringLiteral("备注") },
            { { QStringLiteral("A"), QString(), 3,
                w.db().value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn='100001'")), QStringLiteral("导入的配料") } });
        return code;
    };
    return t;
}

// Product K9 as the bills window's paths, the workbook beside it.
Target kitForImport()
{
    return withComponentBook(kitProduct());
}

// Goods G9, not a product yet: the bill editor opened on its own offers only
// such goods, and makes the one chosen a product.
Target goodsForKit()
{
    return withComponentBook(goodsRow());
}

// The bill editor opened on its own: the operator types the goods' code
// into 商品编号 and takes it from the list that offers it (确定), which makes
// it a product; its (empty) components list then is the bill's.
kav::DataGrid* kitEditorOn(QDialog* d, QWidget*, qint64, const QString& number)
{
    auto* editor = qobject_cast<kav::TF_Cppl_Add2*>(d);
    if (!editor)
        return nullptr;
    editor->tspbh->setFocus();
    QTest::keyClicks(editor->tspbh, number);
    QApplication::processEvents();
    if (!editor->gridPicker->locate(QStringLiteral("g_sn"), number) || !clickButton(d, QStringLiteral("确定")))
        return nullptr;
    QApplication::processEvents();
    return editor->tspbh->text() == number ? editor->gridComponents : nullptr;
}

// The goods list, goods `number` selected by its code: an import writes the
// goods a workbook names by code, whatever row the list has selected (a
// fresh window finds goods made anew under the code too).
kav::DataGrid* goodsByCode(QDialog* d, QWidget* page, qint64, const QString& number)
{
    for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>())
        if (g->isVisibleTo(d) && g->locate(QStringLiteral("g_sn"), number))
            return g;
    return nullptr;
}

// ---------------------------------------------------------------- categories

// A category of its own under the root of the goods tree, made as 创建类别
// makes it; put to use by goods A put into it.
Target categoryNode()
{
    Target t = rowOf("qmv_goodsclass", "gc_key", "gc_name", QStringLiteral("另一台电脑改的类别"));
    t.make = [](WalkTest& w) {
        kav::ScriptedPrompt quiet;
        kav::GoodsClassTree tree(w.s(), quiet);
        const int root = w.db().value(QStringLiteral("select gc_key from qmv_goodsclass where gc_pid=0 order by gc_key limit 1")).toInt();
        return QString::number(tree.createClass(root).value_or(-1));
    };
    t.use = [](WalkTest& w, const QString& key) {
        w.db().exec(QStringLiteral("update qmv_goods set gc_sn=(select gc_sn from qmv_goodsclass where gc_key=?) where g_sn='A'"), { key });
    };
    return t;
}

// The goods tree of the page, its node `key` selected (the pop-up menu's
// node); the goods list beside it.
kav::DataGrid* treeNode(QDialog* d, QWidget* page, qint64, const QString& key)
{
    auto* tree = page->findChild<kav::CategoryTree*>();
    if (!tree)
        return nullptr;
    tree->expandAll();
    if (!tree->selectKey(key))
        return nullptr;
    QApplication::processEvents();
    for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>())
        if (g->isVisibleTo(d))
            return g;
    return nullptr;
}

// `caption` of the pop-up menu of the tree's selected node.
std::function<bool(QDialog*, QWidget*)> treeCommand(const QString& caption)
{
    return [caption](QDialog*, QWidget* page) {
        auto* tree = page->findChild<kav::CategoryTree*>();
        if (!tree || !tree->currentItem())
            return false;
        return popupCommand(tree, tree->visualItemRect(tree->currentItem()).center(), caption);
    };
}

// The category of goods G9 (the first under the root), priced 10; put to
// use by goods A put into it. The operator may see the prices the dialog
// offers as the base (the walk's session holds the login but not the flags
// a login reads from its role: without them the dialog offers no base).
Target goodsCategory()
{
    Target t = rowOf("qmv_goodsclass", "gc_sn", "gc_name", QStringLiteral("另一台电脑改的类别"));
    t.make = [](WalkTest& w) {
        w.s().settings.canSeeXsj = true;
        w.s().settings.canSeeCbj = true;
        const QString code = pricedGoods().make(w);
        w.db().exec(QStringLiteral("update qmv_goods set gc_sn=c.gc_sn,gc_cid=c.gc_cid from (select gc_sn,gc_cid from qmv_goodsclass "
                                   "where gc_pid<>0 order by gc_key limit 1) c where g_sn=?"),
            { code });
        return w.db().value(QStringLiteral("select gc_sn from qmv_goods where g_sn=?"), { code });
    };
    t.use = [](WalkTest& w, const QString& sn) {
        w.db().exec(QStringLiteral("update qmv_goods set gc_sn=?,g_sj=20 where g_sn='A'"), { sn });
    };
    return t;
}

// The goods list, goods G9 (of the category) selected.
kav::DataGrid* goodsG9(QDialog* d, QWidget* page, qint64 id, const QString&)
{
    return goodsByCode(d, page, id, QStringLiteral("G9"));
}

// Goods G9 among all goods, priced 10, beside goods G8 (20) the list selects:
// the scope 全部商品 sets the level of every goods row, whichever row names
// the category shown. The operator may see the prices offered as the base,
// as above.
Target oneOfAllGoods()
{
    Target t = pricedGoods();
    const auto make = t.make;
    t.make = [make](WalkTest& w) {
        w.s().settings.canSeeXsj = true;
        w.s().settings.canSeeCbj = true;
        w.addGoods(QStringLiteral("G8"));
        placeInFirstCategory(w, QStringLiteral("G8"));
        w.db().exec(QStringLiteral("update qmv_goods set g_sj=20 where g_sn='G8'"));
        return make(w);
    };
    return t;
}

// The goods list, a goods row other than `number` selected: the dialog
// takes the category of the selected goods, the scope of all goods none, so
// a window opened after `number` was deleted offers the same.
kav::DataGrid* otherGoods(QDialog* d, QWidget* page, qint64, const QString& number)
{
    for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>())
        if (g->isVisibleTo(d) && g->isColumnShown(QStringLiteral("g_sn")))
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->value(r, QStringLiteral("g_sn")).toString() != number) {
                    g->setCurrentRow(r);
                    return g;
                }
    return nullptr;
}

// The wholesale price dialog: 0.9 of the sale price typed, for the
// category shown or (`all`) for all goods, saved.
std::function<bool(QDialog*, const Target&)> typeRatio(bool all)
{
    return [all](QDialog* md, const Target&) {
        if (all)
            for (QRadioButton* r : md->findChildren<QRadioButton*>())
                if (r->text() == QStringLiteral("全部商品"))
                    r->click();
        return typeNumber<QDoubleSpinBox>(md, QStringLiteral("0.9"), QStringLiteral("保存"));
    };
}

} // namespace

std::vector<WritePath> pathsOfRecords()
{
    const auto open = openPath;
    const QString kThroughKitEditor = QStringLiteral("the bill editor of a product the operator opens by 添加配料 of the bills "
                                                     "window: driven there (TF_Cppl: 添加配料, its 修改(F9) and 删除(Del))");
    const QString kThroughGoodsList = QStringLiteral("a dialog of the goods list's pop-up menu over the goods selected there: "
                                                     "driven through it (TF_Spxxgl: 批量删除, 修改简码)");
    const QString kManyKitImport = QStringLiteral(
        "adds component rows to the products a workbook names; by design it neither checks the product nor refuses a "
        "component a bill has, so it decides on no bill row it read; the component's goods and the warehouse are "
        "looked up again as each row is written");
    const QString kImportNew = QStringLiteral(
        "adds new records from a workbook: a row whose name (goods: code, and with the boxes ticked name or barcode) "
        "a record has is refused, tested again as the row is written; it updates no existing row (ImportFormsTest)");
    const QString kPriceLevels = QStringLiteral(
        "the dialog of the goods list's 批量定义批发价 over the goods selected there (the category shown is the "
        "selected goods'): driven through it (TF_Spxxgl: 批量定义批发价, both scopes)");
    const QString kCamera = QStringLiteral("takes a photo with a camera into a file named by the goods code for the goods "
                                           "dialog, which saves it with the goods; writes no row of the set");
    const QString kOwnDraft = QStringLiteral("the add dialog's own draft (its unit rows are the operator's scratch rows of a goods "
                                             "item not saved yet, its picture a file not saved yet)");
    const QString kOwnPassword = QStringLiteral("the logged-in operator's own row, read by his code when 修改 is clicked (the "
                                                "typed current password is checked against it), not when the window opened");
    const QString kWholeLog = QStringLiteral("clears the operation log as a whole after its question: reads no row, decides on "
                                             "none (LogViewTest)");
    const QString kSets = QStringLiteral(
        "a row of the registry file and the set's own file, not rows of the logged-in set the walk compares, and (d) is "
        "another copy logged into the set: a-d played by AccountSetsMeanwhileTest.EveryCommandOfTheListMeetsAnotherPCsStep "
        "(and .ARegistryRowChangedOrReplacedMeanwhileIsNotWritten)");
    const QString kSetsMenu = QStringLiteral(
        "the drop-down button only opens its menu: 备份帐套数据到文件 writes a backup file and no row, "
        "从帐套备份文件恢复数据 is its own path");
    return {
        editPath("TF_Admin", "", "修改", operatorRow),
        rowPath("TF_Admin", "", "删除", operatorRow),
        withLocate(rowPath("TF_Cppl", "", "删除", kitProduct), kitList(false)),
        nonePath("TF_Cppl", "", "导入", kManyKitImport),
        withLocate(editPath("TF_Cppl", "", "修改配料", kitComponent), kitList(true)),
        withLocate(rowPath("TF_Cppl", "", "删除配料", kitComponent), kitList(true)),
        withLocate(rowPath("TF_Cppl", "", "全部清除", kitProduct), kitList(false)),
        withRead(withFill(withLocate(editPath("TF_Cppl", "", "从Excel导入配料", kitForImport), kitList(false)), importRead),
            openBook(QStringLiteral("components.xlsx"))),
        withRun(withRead(withFill(withLocate(editPath("TF_Cppl", "", "导入、导出", kitForImport), kitList(false)), importRead),
                    openBook(QStringLiteral("components.xlsx"))),
            menuItem(QStringLiteral("导入、导出"), QStringLiteral("从Excel导入配料"))),
        withRead(withFill(withLocate(editPath("TF_Cppl_Add2", "", "从Excel导入配料", goodsForKit), kitEditorOn), importRead),
            openBook(QStringLiteral("components.xlsx"))),
        withRun(withRead(withFill(withLocate(editPath("TF_Cppl_Add2", "", "配料导入、导出", goodsForKit), kitEditorOn), importRead),
                    openBook(QStringLiteral("components.xlsx"))),
            menuItem(QStringLiteral("配料导入、导出"), QStringLiteral("从Excel导入配料"))),
        open("TF_Cppl_Add2", "", "修改(F9)", kThroughKitEditor),
        open("TF_Cppl_Add2", "", "删除(Del)", kThroughKitEditor),
        withFill(withLocate(editPath("TF_Cppl", "", "添加配料", kitComponent), kitList(false)), inKitEditor(QStringLiteral("修改(F9)"))),
        withFill(withLocate(editPath("TF_Cppl", "", "添加配料", kitComponent), kitList(false)), inKitEditor(QStringLiteral("删除(Del)"))),
        rowPath("TF_Ggxh", "", "删除", [] { return dictionaryRow(QStringLiteral("qmv_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name")); }),
        nonePath("TF_Ghsgl", "", "导入", kImportNew),
        rowPath("TF_HJxx", "", "删除", [] { return dictionaryRow(QStringLiteral("qmv_hjxx"), QStringLiteral("hj_sn"), QStringLiteral("hj_name")); }),
        nonePath("TF_Khgl", "", "导入", kImportNew),
        rowPath("TF_Nzjs", "", "删除", settlementRow),
        nonePath("TF_PwdModi", "", "修改(F5)", kOwnPassword),
        editPath("TF_Spxxgl", "", "修改", goodsRow),
        rowPath("TF_Spxxgl", "", "删除", goodsRow),
        nonePath("TF_Spxxgl", "", "导入", kImportNew),
        withFill(withLocate(editPath("TF_Spxxgl", "", "导入商品单价", goodsForPrices), goodsByCode), importPrices),
        withRun(withRead(withFill(withLocate(editPath("TF_Spxxgl", "", "其他导入操作", goodsForUnits), goodsByCode), importRead), openBook(QStringLiteral("units.xlsx"))),
            menuItem(QStringLiteral("其他导入操作"), QStringLiteral("导入辅助单位"))),
        nonePath("TF_Spxxgl_Add", "商品基本信息", "清除", kOwnDraft),
        nonePath("TF_Spxxgl_Add", "辅助单位", "修改", kOwnDraft),
        nonePath("TF_Spxxgl_Add", "辅助单位", "删除", kOwnDraft),
        editPath("TF_Spxxgl", "", "修改简码", goodsShortCode),
        rowPath("TF_Spxxgl", "", "禁用", goodsRow),
        rowPath("TF_Spxxgl", "", "批量禁用", goodsRow),
        withFill(editPath("TF_Spxxgl", "", "修改最低库存", goodsRow), typeMinStock),
        withFill(editPath("TF_Spxxgl", "", "修改类别", goodsRow), chooseOtherCategory),
        withLocate(editPath("TF_Cppl", "", "修改", kitComponent), kitList(true)),
        rowPath("TF_Ghsgl", "", "禁用", supplierRow),
        editPath("TF_Ghsgl", "", "修改简码", [] { return partyShortCode(supplierRow(), QStringLiteral("ghs_jm")); }),
        rowPath("TF_Khgl", "", "禁用", customerRow),
        editPath("TF_Khgl", "", "修改简码", [] { return partyShortCode(customerRow(), QStringLiteral("kh_jm")); }),
        rowPath("TF_User", "", "禁用", staffRow),
        withRun(withLocate(rowPath("TF_Spxxgl", "", "删除类别", categoryNode), treeNode), treeCommand(QStringLiteral("删除类别"))),
        withFill(editPath("TF_Spxxgl", "", "批量删除", goodsRow), confirmBatchDelete),
        open("TF_Spxxgl_Dele", "", "确认删除(F5)", kThroughGoodsList),
        open("TF_Spxxgl_JmModi", "", "保存(F5)", kThroughGoodsList),
        open("TF_Spxxgl_Pfj", "", "保存(F5)", kPriceLevels),
        open("TF_Spxxgl_Pfj", "全部商品", "保存(F5)", kPriceLevels),
        withFill(withLocate(editPath("TF_Spxxgl", "", "批量定义批发价", goodsCategory), goodsG9), typeRatio(false)),
        withFill(withLocate(editPath("TF_Spxxgl", "", "批量定义批发价", oneOfAllGoods), otherGoods), typeRatio(true)),
        nonePath("TF_Spxxgl_Pic", "", "保存", kCamera),
        withFill(editPath("TF_Tmdy", "", "修改", labelQueueRow), typeLabelCount),
        rowPath("TF_Tmdy", "", "删除", labelQueueRow),
        editPath("TF_User2", "", "修改(F9)", staffRow),
        nonePath("TF_ViewLog", "", "清空", kWholeLog),
        open("TF_Ztgl", "", "修改", kSets),
        open("TF_Ztgl", "", "从帐套备份文件恢复数据", kSets),
        nonePath("TF_Ztgl", "", "备份恢复", kSetsMenu),
        open("TF_Ztgl", "", "删除", kSets),
    };
}

} // namespace kavtest::writepaths
