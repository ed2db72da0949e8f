// Another PC changes, deletes, deletes and re-creates under the same code, or
// puts to use a goods item, a category or a warehouse after a window of this
// PC read it (or while its question is open): the window's write refuses
// with the reason and writes nothing, or stores what a fresh window would.
#include "goods_fixture.h"
#include "meanwhile.h"
#include "test_data.h"

#include "masterdata/goods/bulk_class_move.h"
#include "masterdata/goods/bulk_goods.h"
#include "masterdata/goods/ckgl.h"
#include "masterdata/goods/dictionary.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_extra_rows.h"
#include "masterdata/goods/opening_stock.h"
#include "masterdata/goods/spxxgl.h"
#include "masterdata/goods/spxxgl_add.h"
#include "masterdata/goods/spxxgl_modi.h"

#include <memory>

namespace kavtest {

namespace {

// Expected when the row that was read no longer exists, even if another row has since taken its
// code.
const QString kGone = kav::kRowGone;
// Expected when the row is still there but a value the command depends on differs from what was
// read.
const QString kChanged = kav::kRowChanged;

} // namespace

class GoodsMeanwhileTest : public GoodsTest {
protected:
    // The modify window and the list commands take the row id, because a code can pass to another
    // goods item.
    qint64 idOf(const QString& code) { return value("select id from qmv_goods where g_sn=?", { code }).toLongLong(); }
    // A goods item made afresh for each case.
    void remake(const QString& code, const QString& name)
    {
        // The cases of one test share a database, so stock, opening entries and receipt lines from
        // an earlier case must go as well. A leftover qmv_jhsp line, for example, would block a
        // later deletion of the same code.
        db().exec("delete from qmv_goods where g_sn=?", { code });
        db().exec("delete from qmv_kcsp where g_sn=?", { code });
        db().exec("delete from qmv_goodslist where g_sn=?", { code });
        db().exec("delete from qmv_jhsp where g_sn=?", { code });
        addGoods(code, name, 0, 5);
        // Drops messages from the setup, so that a prompt checked later comes from the command
        // under test.
        prompt.clear();
    }
    // The same code given to a new goods item by the other PC.
    static void recreate(kav::Session& other, const QString& code)
    {
        // Runs through the other session, as a second PC would. The new row has the same code but
        // another name, so a command that looks the goods up by code alone would hit the wrong
        // item.
        other.db().exec("delete from qmv_goods where g_sn=?", { code });
        other.db().exec("insert into qmv_goods (g_sn,g_name,gc_sn,gc_cid,dw_name,g_zhxs,g_jy) values "
                        "(?,'别处新建','1000',1,'个',1,0)",
            { code });
    }
    QString goods(const QString& code, const QString& cols)
    {
        // The column list is pasted into the statement and must be literal column names; the code
        // is bound as a parameter. The values come back joined by a slash, as in 新名/88.
        return rowsText(db(), QStringLiteral("select %1 from qmv_goods where g_sn=? order by id").arg(cols), { code });
    }
    int classKey(const QString& name)
    {
        return value("select gc_key from qmv_goodsclass where gc_name=?", { name }).toInt();
    }
    // A top-level category named `name` (made afresh).
    int makeClass(const QString& name)
    {
        // Removing an earlier category of this name keeps lookups by name, such as classKey, down
        // to a single row.
        db().exec("delete from qmv_goodsclass where gc_name=?", { name });
        kav::GoodsClassTree tree(session(), prompt);
        const int root = value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
        const int key = *tree.createClass(root);
        // createClass gives a standard name, so the wanted one is set in a second step.
        tree.rename(key, name);
        prompt.clear();
        return key;
    }
};

// 修改 of a goods item: only what the operator changed is written; a change of
// code waits for no receipt or stock meanwhile; the goods and the category it
// goes to must still be there.
TEST_F(GoodsMeanwhileTest, ModifyWritesOnlyTheOperatorsChangesOverTheGoodsItRead)
{
    // The window and its fields live outside the lambdas because they must survive from the
    // opening, across the other PC's change, to the save. The case lambdas hold references to
    // them, so the cases have to run inside this test.
    std::unique_ptr<kav::SpxxglModi> modi;
    kav::GoodsFields f;
    const auto open = [&](kav::Prompt& p) {
        modi = std::make_unique<kav::SpxxglModi>(session(), p);
        // load fills the fields and lets the window remember the goods as read. ASSERT_TRUE
        // returns from the function around it, which is why this lambda has no result.
        ASSERT_TRUE(modi->load(idOf("M"), f));
    };
    const auto rename = [&](kav::Prompt&) {
        // The other fields keep their loaded values, so the name is the single column that counts
        // as changed by the operator.
        f.name = "新名";
        return modi->saveValue(f);
    };
    // A goods item whose code may change: no stock row, no receipt line; and
    // its new code free, whatever an earlier case stored under it.
    const auto codeFree = [&] {
        // The case that succeeds stores the goods under M2, and a second run of the setup would
        // find that code taken.
        db().exec("delete from qmv_goods where g_sn='M2'");
        remake("M", "旧名");
        // Either a stock row or an opening entry would already fix the code when the window loads,
        // and the change made meanwhile would go untested.
        db().exec("delete from qmv_kcsp where g_sn='M'");
        db().exec("delete from qmv_goodslist where g_sn='M'");
    };
    // A case lists its name, the setup, the opening of the window, the other PC's change, a flag,
    // the command, the expected refusal, and for a success the query with its expected result. The
    // flag is true when the change happens while the command's question is open and false when it
    // comes before the command. An empty refusal means that the command must succeed. The first
    // two cases differ in the column touched: a price the operator left alone is kept, a name both
    // sides changed is refused.
    std::vector<MeanwhileCase> cases {
        { "a column the operator left: the other PC's price stays", [&] { remake("M", "旧名"); }, open,
            [](kav::Session& o) { o.db().exec("update qmv_goods set g_sj=88 where g_sn='M'"); }, false, rename, {},
            [&] { return goods("M", "g_name,g_sj"); }, "新名/88" },
        { "the column the operator changes", [&] { remake("M", "旧名"); }, open,
            [](kav::Session& o) { o.db().exec("update qmv_goods set g_name='别名' where g_sn='M'"); }, false, rename,
            kChanged },
        { "deleted", [&] { remake("M", "旧名"); }, open,
            [](kav::Session& o) { o.db().exec("delete from qmv_goods where g_sn='M'"); }, false, rename, kGone },
        { "deleted and made again under its code", [&] { remake("M", "旧名"); }, open,
            [](kav::Session& o) { recreate(o, "M"); }, false, rename, kGone },
        { "a receipt line put on it before its code changes", codeFree, open,
            [](kav::Session& o) { o.db().exec("insert into qmv_jhsp (gl_djh,g_sn) values ('CJ1','M')"); }, false,
            [&](kav::Prompt&) {
                // The window still answers from what it read at load, although the receipt line
                // exists by now. The save therefore has to look at receipts and stock again.
                EXPECT_TRUE(modi->codeEditable());
                f.code = "M2";
                return modi->saveValue(f);
            },
            kav::SpxxglModi::kCodeFixed },
        { "stock put on it before its code changes", codeFree, open,
            [](kav::Session& o) { o.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl) values ('M','100001',3)"); },
            false,
            [&](kav::Prompt&) {
                f.code = "M2";
                return modi->saveValue(f);
            },
            kav::SpxxglModi::kCodeFixed },
        { "a new code with nothing on the goods", codeFree, open, {}, false,
            [&](kav::Prompt&) {
                f.code = "M2";
                return modi->saveValue(f);
            },
            {}, [&] { return goods("M2", "g_name"); }, "旧名" },
        { "moved into a category another PC deleted", [&] { remake("M", "旧名"); },
            [&](kav::Prompt& p) {
                // The category must exist when it is chosen and be gone when the goods are saved,
                // so it is made here, ahead of the other PC's deletion.
                const int key = makeClass("配件");
                open(p);
                ASSERT_TRUE(modi->chooseCategory(key, f));
            },
            [](kav::Session& o) { o.db().exec("delete from qmv_goodsclass where gc_name='配件'"); }, false,
            [&](kav::Prompt&) { return modi->saveValue(f); }, kav::GoodsEditor::kCategoryGone },
    };
    runMeanwhile(session(), set.dir(), cases);
}

// 增加 into a category the other PC deleted meanwhile: nothing is saved and
// the category must be chosen again.
TEST_F(GoodsMeanwhileTest, AddRefusesACategoryDeletedMeanwhile)
{
    // Kept outside the case because the window is looked at once more after the run.
    std::unique_ptr<kav::SpxxglAdd> add;
    kav::GoodsFields f;
    std::vector<MeanwhileCase> cases {
        { "category deleted", [&] { makeClass("配件"); },
            [&](kav::Prompt& p) {
                add = std::make_unique<kav::SpxxglAdd>(session(), p, QStringLiteral("spxxgl"));
                ASSERT_TRUE(add->activate());
                // Filling the fields comes before choosing the category, since assigning them
                // afterwards would overwrite the choice.
                f = fields("N1", "新货");
                ASSERT_TRUE(add->chooseCategory(classKey("配件"), f));
                // Set again after chooseCategory, which receives the fields to change, so that N1
                // is the code being saved whatever that call put there.
                f.code = "N1";
            },
            [](kav::Session& o) { o.db().exec("delete from qmv_goodsclass where gc_name='配件'"); }, false,
            [&](kav::Prompt&) { return add->saveValue(f) == kav::SpxxglAdd::SaveResult::SavedNext; },
            kav::GoodsEditor::kCategoryGone },
    };
    runMeanwhile(session(), set.dir(), cases);
    // The refused save also clears the window's category, so the deleted one cannot be sent again
    // by simply repeating the save.
    EXPECT_TRUE(add->categoryName().isEmpty());
}

// 删除 of a goods item: the identity, and its use, are looked at again after
// the question.
TEST_F(GoodsMeanwhileTest, DeleteLooksAtTheGoodsAgainAfterTheQuestion)
{
    // The command gets a code and nothing read earlier. deleteGoods itself must remember which row
    // its question was about and compare once the answer is in.
    const auto remove = [&](kav::Prompt& p) { return kav::Spxxgl(session(), p).deleteGoods(QStringLiteral("D")); };
    const auto make = [&] { remake("D", "待删"); };
    // There is no opening step, and the flag is true throughout: the change falls between the
    // question and the answer. A new name does not make it another goods item, so that deletion
    // goes ahead. A receipt line added during the question gives the same refusal, with its number
    // CJ9, as one that was there from the start.
    std::vector<MeanwhileCase> cases {
        { "renamed: still the goods shown", make, {},
            [](kav::Session& o) { o.db().exec("update qmv_goods set g_name='改名' where g_sn='D'"); }, true, remove, {},
            [&] { return value("select count(*) from qmv_goods where g_sn='D'"); }, "0" },
        { "deleted", make, {}, [](kav::Session& o) { o.db().exec("delete from qmv_goods where g_sn='D'"); }, true,
            remove, kGone },
        { "deleted and made again under its code", make, {}, [](kav::Session& o) { recreate(o, "D"); }, true, remove,
            kGone },
        { "put on a receipt", make, {},
            [](kav::Session& o) { o.db().exec("insert into qmv_jhsp (gl_djh,g_sn) values ('CJ9','D')"); }, true, remove,
            "该商品已发生过业务，单据号：CJ9 不能删除！" },
    };
    runMeanwhile(session(), set.dir(), cases);
}

// The list's commands on selected goods: the flags flip from the state the
// list showed, and every selected goods item must still be there.
TEST_F(GoodsMeanwhileTest, ListCommandsActOnTheGoodsAsListed)
{
    kav::ShownRow listed;
    kav::ShownRow withCode; // as the short-code dialog reads it
    QString category;
    const auto make = [&] {
        remake("L", "列表");
        makeClass("配件");
    };
    const auto read = [&](kav::Prompt& p) {
        // Both reads happen before the other PC acts. The list and the short-code dialog each read
        // the row their own way, so each command gets the row from its own class.
        listed = kav::Spxxgl(session(), p).shownGoods({ idOf("L") }).first();
        withCode = kav::BulkGoods(session(), p).shownGoods(idOf("L"));
        // changeCategory takes the category's code, not its key. The code is noted while the
        // category exists, so the command can later arrive with one that has been deleted.
        category = value("select gc_sn from qmv_goodsclass where gc_name='配件'");
    };
    // The row was listed as enabled. Disabling it again would end in the same stored value, yet
    // the commands refuse, because the state the operator saw no longer holds.
    const auto disabledElsewhere = [](kav::Session& o) { o.db().exec("update qmv_goods set g_jy=1 where g_sn='L'"); };
    const auto gone = [](kav::Session& o) { o.db().exec("delete from qmv_goods where g_sn='L'"); };
    const auto madeAgain = [](kav::Session& o) { recreate(o, "L"); };
    // Disabling directly asks nothing, while the batch toggle and the fixed-cost command ask
    // first. That decides the flag in their cases below.
    const auto disable = [&](kav::Prompt& p) { return kav::Spxxgl(session(), p).setDisabled({ listed }, true); };
    const auto toggle = [&](kav::Prompt& p) { return kav::Spxxgl(session(), p).toggleDisabled({ listed }); };
    const auto fixedCost = [&](kav::Prompt& p) { return kav::Spxxgl(session(), p).setFixedCost({ listed }, true); };
    const auto toCategory
        = [&](kav::Prompt& p) { return kav::Spxxgl(session(), p).changeCategory({ listed }, category); };
    const auto shortCode
        = [&](kav::Prompt& p) { return kav::BulkGoods(session(), p).setShortCode(withCode, QStringLiteral("ABC")); };
    // A new name alone blocks neither the fixed cost nor the short code, as neither command writes
    // it. The short code is refused when g_jm itself differs from what the dialog read. Setting
    // the minimum stock takes bare ids, which it gets from the key of the listed row.
    std::vector<MeanwhileCase> cases {
        { "disable, disabled meanwhile", make, read, disabledElsewhere, false, disable, kChanged },
        { "disable, deleted", make, read, gone, false, disable, kGone },
        { "batch disable, disabled meanwhile", make, read, disabledElsewhere, true, toggle, kChanged },
        { "batch disable, made again under its code", make, read, madeAgain, true, toggle, kGone },
        { "fixed cost, renamed: still the goods", make, read,
            [](kav::Session& o) { o.db().exec("update qmv_goods set g_name='改' where g_sn='L'"); }, true, fixedCost,
            {}, [&] { return goods("L", "g_name,g_gdcbj"); }, "改/True" },
        { "fixed cost, made again under its code", make, read, madeAgain, true, fixedCost, kGone },
        { "category, deleted", make, read, gone, false, toCategory, kGone },
        { "category, the category deleted", make, read,
            [](kav::Session& o) { o.db().exec("delete from qmv_goodsclass where gc_name='配件'"); }, false, toCategory,
            kav::GoodsEditor::kCategoryGone },
        { "short code, changed meanwhile", make, read,
            [](kav::Session& o) { o.db().exec("update qmv_goods set g_jm='XYZ' where g_sn='L'"); }, false, shortCode,
            kChanged },
        { "short code, deleted", make, read, gone, false, shortCode, kGone },
        { "short code, renamed: still the goods", make, read,
            [](kav::Session& o) { o.db().exec("update qmv_goods set g_name='改' where g_sn='L'"); }, false, shortCode,
            {}, [&] { return goods("L", "g_jm"); }, "ABC" },
        { "minimum stock, made again under its code", make, read, madeAgain, true,
            [&](kav::Prompt& p) { return kav::BulkGoods(session(), p).setMinStock({ listed.key.toLongLong() }, 4); },
            kGone },
    };
    runMeanwhile(session(), set.dir(), cases);
}

// The category tree: a rename, a new child, a deletion and a move act on the
// node the tree showed, still where it was.
TEST_F(GoodsMeanwhileTest, TreeCommandsActOnTheNodeAsShown)
{
    kav::ShownRow node;
    int key = -1;
    const auto make = [&] {
        // One case puts this goods item into the category. A category made afterwards can receive
        // the same code, and the leftover item would then block its deletion.
        db().exec("delete from qmv_goods where g_sn='IN'");
        key = makeClass("甲类");
    };
    // The node is read through a tree of its own and the commands build another, so the shown row
    // is all that carries over what the operator saw.
    const auto read = [&](kav::Prompt& p) { node = kav::GoodsClassTree(session(), p).shownNode(key); };
    const auto renamed
        = [](kav::Session& o) { o.db().exec("update qmv_goodsclass set gc_name='乙类' where gc_name='甲类'"); };
    const auto gone = [](kav::Session& o) { o.db().exec("delete from qmv_goodsclass where gc_name='甲类'"); };
    // Deleted and a new node made that takes the same key and code.
    const auto madeAgain = [](kav::Session& o) {
        // Key, parent, code and gc_cid are saved before the deletion and given to the new row,
        // which leaves the name and short code to differ. A command that compares just key or code
        // would take it for the old node.
        const kav::Rows r = o.db().rows("select gc_key,gc_pid,gc_sn,gc_cid from qmv_goodsclass where gc_name='甲类'");
        o.db().exec("delete from qmv_goodsclass where gc_name='甲类'");
        o.db().exec(
            "insert into qmv_goodsclass (gc_key,gc_pid,gc_sn,gc_cid,gc_name,gc_jm) values (?,?,?,?,'别处','BC')",
            { r.raw(0, 0), r.raw(0, 1), r.raw(0, 2), r.raw(0, 3) });
    };
    const auto rename = [&](kav::Prompt& p) { return kav::GoodsClassTree(session(), p).rename(node, "丙类"); };
    const auto remove = [&](kav::Prompt& p) { return kav::GoodsClassTree(session(), p).deleteClass(node); };
    // createClass returns an optional key; a case needs a plain success flag.
    const auto child = [&](kav::Prompt& p) { return kav::GoodsClassTree(session(), p).createClass(node).has_value(); };
    const auto drop = [&](kav::Prompt& p) {
        kav::GoodsClassTree tree(session(), p);
        // The dragged category is read fresh and the target is the earlier row, so a refusal can
        // be due to the target alone.
        return tree.drop(tree.shownNode(classKey("默认类别")), node);
    };
    // The same change has two outcomes: a rename by the other PC stops a rename here, which would
    // overwrite it, but not a deletion, which needs the node to be the same one and not its name.
    std::vector<MeanwhileCase> cases {
        { "rename, renamed meanwhile", make, read, renamed, false, rename, kChanged },
        { "rename, deleted", make, read, gone, false, rename, kGone },
        { "rename, made again", make, read, madeAgain, false, rename, kGone },
        { "rename, nothing meanwhile", make, read, {}, false, rename, {},
            [&] { return value("select gc_name from qmv_goodsclass where gc_key=?", { key }); }, "丙类" },
        { "delete, renamed meanwhile: still the node", make, read, renamed, true, remove, {},
            [&] { return value("select count(*) from qmv_goodsclass where gc_key=?", { key }); }, "0" },
        { "delete, deleted", make, read, gone, true, remove, kGone },
        { "delete, made again", make, read, madeAgain, true, remove, kGone },
        { "delete, goods put in it", make, read,
            [](kav::Session& o) {
                // The item copies gc_sn from the category, so it lands in it whatever code the
                // setup produced. It arrives while the question is open, hence the contents must
                // be checked again after the answer.
                o.db().exec("insert into qmv_goods (g_sn,g_name,gc_sn,g_jy) select 'IN','放入',gc_sn,0 from "
                            "qmv_goodsclass where gc_name='甲类'");
            },
            true, remove, "该类别下有商品信息，不能删除！" },
        { "new child, parent deleted", make, read, gone, false, child, kGone },
        { "new child, parent made again", make, read, madeAgain, false, child, kGone },
        { "drop onto a node deleted", make, read, gone, false, drop, kGone },
    };
    runMeanwhile(session(), set.dir(), cases);
}

// "类别移动" of the list's category to a place another PC changed meanwhile.
TEST_F(GoodsMeanwhileTest, ClassMoveActsOnTheCategoriesAsShown)
{
    kav::ShownRow source, target;
    const auto make = [&] {
        makeClass("源类");
        makeClass("目标");
    };
    const auto read = [&](kav::Prompt& p) {
        kav::GoodsClassTree tree(session(), p);
        // Source and target are both remembered as shown, because a move can go stale at either
        // end.
        source = tree.shownNode(classKey("源类"));
        target = tree.shownNode(classKey("目标"));
    };
    const auto move = [&](kav::Prompt& p) {
        return kav::ClassMove(session(), p).move(source, target, kav::ClassMove::Placement::Child);
    };
    std::vector<MeanwhileCase> cases {
        { "target deleted", make, read,
            [](kav::Session& o) { o.db().exec("delete from qmv_goodsclass where gc_name='目标'"); }, false, move,
            kGone },
        { "source moved elsewhere", make, read,
            [&](kav::Session& o) {
                // The source now has another parent than the one shown. Moving it anyway would
                // silently undo the other PC's move, so the command reports a change.
                o.db().exec("update qmv_goodsclass set gc_pid=? where gc_name='源类'", { classKey("默认类别") });
            },
            false, move, kChanged },
        { "nothing meanwhile", make, read, {}, false, move, {},
            [&] {
                // The join pairs a category with its parent, so the count is 1 when the source
                // hangs directly under the target and 0 when it stayed at the top level.
                return value("select count(*) from qmv_goodsclass a join qmv_goodsclass b on a.gc_pid=b.gc_key "
                             "where a.gc_name='源类' and b.gc_name='目标'");
            },
            "1" },
    };
    runMeanwhile(session(), set.dir(), cases);
}

// Warehouses: 修改 writes only the operator's changes over the warehouse it
// read; 删除 looks again after the question.
TEST_F(GoodsMeanwhileTest, WarehouseWritesActOnTheWarehouseAsRead)
{
    std::unique_ptr<kav::Ckgl> ck;
    kav::Ckgl::Fields f;
    QString code;
    const auto make = [&] {
        // Covers the names the cases can leave behind: 北库 from the setup, 别库 from the other PC and
        // 改库 from a successful rename.
        db().exec("delete from qmv_ckxx where ck_name in ('北库','别库','改库')");
        kav::Ckgl c(session(), prompt);
        kav::Ckgl::Fields n;
        n.name = "北库";
        n.operatorNames = QStringList { "admin" };
        // An empty code makes save create a warehouse and assign the code itself, which is why the
        // code is read back by name afterwards.
        ASSERT_TRUE(c.save({}, n));
        code = value("select ck_sn from qmv_ckxx where ck_name='北库'");
    };
    const auto open = [&](kav::Prompt& p) {
        ck = std::make_unique<kav::Ckgl>(session(), p);
        ASSERT_TRUE(ck->load(code, f));
    };
    const auto rename = [&](kav::Prompt&) {
        f.name = "改库";
        // The save must go through the object that loaded the warehouse, since that one knows the
        // values as read; a new object would have nothing to compare with.
        return ck->save(code, f);
    };
    const auto remove = [&](kav::Prompt& p) { return kav::Ckgl(session(), p).remove(code); };
    const auto gone = [&](kav::Session& o) { o.db().exec("delete from qmv_ckxx where ck_sn=?", { code }); };
    const auto madeAgain = [&](kav::Session& o) {
        // The code goes to a warehouse with another name, so finding the code in the table does
        // not prove that it is still the same warehouse.
        o.db().exec("delete from qmv_ckxx where ck_sn=?", { code });
        o.db().exec(
            "insert into qmv_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values (?,'别库','admin,','100001,')", { code });
    };
    // The phone number set elsewhere survives the rename here, giving 改库/123. The case that puts
    // the warehouse to use comes last: the setup does not remove its qmv_jhd row, and a warehouse
    // made later with the same code would count as used.
    std::vector<MeanwhileCase> cases {
        { "modify, phone changed elsewhere", make, open,
            [&](kav::Session& o) { o.db().exec("update qmv_ckxx set ck_tele='123' where ck_sn=?", { code }); }, false,
            rename, {}, [&] { return rowsText(db(), "select ck_name,ck_tele from qmv_ckxx where ck_sn=?", { code }); },
            "改库/123" },
        { "modify, renamed elsewhere", make, open,
            [&](kav::Session& o) { o.db().exec("update qmv_ckxx set ck_name='别库' where ck_sn=?", { code }); }, false,
            rename, kChanged },
        { "modify, deleted", make, open, gone, false, rename, kGone },
        { "modify, made again under its code", make, open, madeAgain, false, rename, kGone },
        { "delete, deleted", make, {}, gone, true, remove, kGone },
        { "delete, made again under its code", make, {}, madeAgain, true, remove, kGone },
        { "delete, put to use", make, {},
            [&](kav::Session& o) { o.db().exec("insert into qmv_jhd (gl_djh,ck_sn) values ('CJ8',?)", { code }); },
            true, remove, "该仓库中有商品，或已发生过业务，不能删除！" },
    };
    runMeanwhile(session(), set.dir(), cases);
}

// The dictionaries, the goods' units and barcodes and the opening stock.
TEST_F(GoodsMeanwhileTest, SmallerListsActOnTheRowAsRead)
{
    // The highest id belongs to the entry just added, whose code the dictionary assigned.
    const auto newestUnit = [&] { return value("select dw_sn from qmv_dw order by id desc limit 1"); };
    QString unitCode;
    const auto makeUnit = [&] {
        kav::Dictionary(session(), prompt, kav::Dictionary::Kind::Unit).add("箱");
        unitCode = newestUnit();
    };
    const auto removeUnit
        = [&](kav::Prompt& p) { return kav::Dictionary(session(), p, kav::Dictionary::Kind::Unit).remove(unitCode); };
    // Extra rows of an existing goods item.
    kav::ExtraRowContext unitCtx;
    std::unique_ptr<kav::SpxxglDw> dw;
    kav::UnitValues unit;
    const auto makeGoodsUnit = [&] {
        remake("U", "带单位");
        db().exec("delete from qmv_goodsdw where g_sn='U'");
        db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_zhxs,g_jj,g_sj) values ('U','箱',12,60,80)");
        // The context can be built after the insert and no earlier, because its last member is the
        // id of the new row.
        unitCtx = { kav::ExtraRowMode::Modi2, "U", "个", "",
            value("select id from qmv_goodsdw where g_sn='U'").toLongLong() };
    };
    const auto openUnit = [&](kav::Prompt& p) {
        dw = std::make_unique<kav::SpxxglDw>(session(), p, unitCtx);
        unit = dw->load();
    };
    const auto priceUnit = [&](kav::Prompt&) {
        // The loaded price is 80. If the other PC has set 85, saving 90 is refused; if it has set
        // just the barcode, both changes stay and the row reads 699/90.
        unit.prices.sj = 90;
        return dw->saveValue(unit);
    };
    // An extra barcode of an existing goods item.
    kav::ExtraRowContext tmCtx;
    std::unique_ptr<kav::SpxxglTm> tm;
    kav::SpxxglTm::Values code;
    const auto makeBarcode = [&] {
        remake("T", "多码");
        db().exec("delete from qmv_goodstm where g_sn='T'");
        db().exec("insert into qmv_goodstm (g_sn,g_sptm,g_tmbz) values ('T','6901','旧注')");
        // Built anew for each case, as the setup inserts the barcode again and the row id has to
        // follow it.
        tmCtx = { kav::ExtraRowMode::Modi2, "T", "个", "",
            value("select id from qmv_goodstm where g_sn='T'").toLongLong() };
    };
    const auto openBarcode = [&](kav::Prompt& p) {
        tm = std::make_unique<kav::SpxxglTm>(session(), p, tmCtx);
        code = tm->load();
    };
    const auto noteBarcode = [&](kav::Prompt&) {
        // The note is the one value changed here, so a barcode altered elsewhere to 6902 must come
        // through the save untouched.
        code.note = "新注";
        return tm->saveValue(code);
    };
    // The opening stock of a goods item in the main warehouse.
    kav::OpeningStock::Current cur;
    const auto openStock = [&](kav::Prompt& p) { cur = kav::OpeningStock(session(), p).current("Q", "100001"); };
    const auto saveStock = [&](kav::Prompt& p) {
        // Reading and saving use separate objects, so the row as read is handed over explicitly in
        // cur.row. The 7 is the new quantity, which the last case finds in kc_sl.
        return kav::OpeningStock(session(), p)
            .save(kav::OpeningStock::Mode::Modify, "Q", "100001", 7, 5, QString(), cur.row);
    };
    std::vector<MeanwhileCase> cases {
        { "unit entry deleted and its code given again", makeUnit, {},
            [&](kav::Session& o) {
                // The entry is removed by code while its question is open. With the code now
                // naming 桶, a deletion by code alone would remove the wrong unit.
                o.db().exec("delete from qmv_dw where dw_sn=?", { unitCode });
                o.db().exec("insert into qmv_dw (dw_sn,dw_name) values (?,'桶')", { unitCode });
            },
            true, removeUnit, kGone },
        { "goods unit, its price changed elsewhere", makeGoodsUnit, openUnit,
            [](kav::Session& o) { o.db().exec("update qmv_goodsdw set g_sj=85 where g_sn='U'"); }, false, priceUnit,
            kChanged },
        { "goods unit, its barcode changed elsewhere", makeGoodsUnit, openUnit,
            [](kav::Session& o) { o.db().exec("update qmv_goodsdw set g_sptm='699' where g_sn='U'"); }, false,
            priceUnit, {}, [&] { return rowsText(db(), "select g_sptm,g_sj from qmv_goodsdw where g_sn='U'"); },
            "699/90" },
        { "goods unit, deleted", makeGoodsUnit, openUnit,
            [](kav::Session& o) { o.db().exec("delete from qmv_goodsdw where g_sn='U'"); }, false, priceUnit, kGone },
        { "goods unit deleted, deleted meanwhile", makeGoodsUnit, {},
            [](kav::Session& o) { o.db().exec("delete from qmv_goodsdw where g_sn='U'"); }, true,
            [&](kav::Prompt& p) { return kav::SpxxglDw(session(), p, unitCtx).remove(unitCtx.rowId); }, kGone },
        { "barcode, its note changed elsewhere", makeBarcode, openBarcode,
            [](kav::Session& o) { o.db().exec("update qmv_goodstm set g_tmbz='别注' where g_sn='T'"); }, false,
            noteBarcode, kChanged },
        { "barcode, the barcode changed elsewhere", makeBarcode, openBarcode,
            [](kav::Session& o) { o.db().exec("update qmv_goodstm set g_sptm='6902' where g_sn='T'"); }, false,
            noteBarcode, {}, [&] { return rowsText(db(), "select g_sptm,g_tmbz from qmv_goodstm where g_sn='T'"); },
            "6902/新注" },
        { "barcode, deleted", makeBarcode, openBarcode,
            [](kav::Session& o) { o.db().exec("delete from qmv_goodstm where g_sn='T'"); }, false, noteBarcode,
            kGone },
        { "barcode, deleted and another made for the goods", makeBarcode, openBarcode,
            [](kav::Session& o) {
                // The replacement has the same goods code and the same note as the row that was
                // read. Comparing the note would find no difference, so the refusal has to come
                // from the row's identity.
                o.db().exec("delete from qmv_goodstm where g_sn='T'");
                o.db().exec("insert into qmv_goodstm (g_sn,g_sptm,g_tmbz) values ('T','6909','旧注')");
            },
            false, noteBarcode, kGone },
        { "new barcode of goods deleted meanwhile", makeBarcode, {},
            [](kav::Session& o) { o.db().exec("delete from qmv_goods where g_sn='T'"); }, false,
            [&](kav::Prompt& p) {
                // A new barcode has no row yet, so its id is 0 and there is nothing of its own to
                // compare. What the save must check is that the goods item it belongs to still
                // exists.
                return kav::SpxxglTm(session(), p, { kav::ExtraRowMode::Add2, "T", "个", "", 0 })
                    .saveValue({ "6903", "" });
            },
            kGone },
        { "barcode deleted, deleted meanwhile", makeBarcode, {},
            [](kav::Session& o) { o.db().exec("delete from qmv_goodstm where g_sn='T'"); }, true,
            [&](kav::Prompt& p) { return kav::SpxxglTm(session(), p, tmCtx).remove(tmCtx.rowId); }, kGone },
        { "opening stock, changed elsewhere", [&] { remake("Q", "期初"); }, openStock,
            [](kav::Session& o) { o.db().exec("update qmv_kcsp set kc_sl=9 where g_sn='Q'"); }, false, saveStock,
            kChanged },
        { "opening stock, nothing meanwhile", [&] { remake("Q", "期初"); }, openStock, {}, false, saveStock, {},
            [&] { return value("select kc_sl from qmv_kcsp where g_sn='Q'"); }, "7" },
    };
    runMeanwhile(session(), set.dir(), cases);
}

} // namespace kavtest
