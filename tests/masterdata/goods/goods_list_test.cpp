/*
 * Runs the goods list and the category tree against the test database and checks both the stored
 * rows and the text of the last prompt. A test seeds goods with addGoods or plain SQL, calls a kav
 * class built on session() and prompt, then reads the tables back. Commands that ask a question
 * need prompt.yes() before the call. The tests lean on rows the fixture already holds: the root
 * category with gc_pid 0, the default category with code 1000, and the pseudo goods 00000000,
 * which starts out disabled.
 */
#include "goods_fixture.h"

#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_photos.h"
#include "masterdata/goods/spxxgl.h"

#include <QFile>

namespace kavtest {

namespace {

int count(const kav::Rows& r)
{
    return r.size();
}

} // namespace

TEST_F(GoodsTest, ListingSearchesAndHidesDisabledGoods)
{
    addGoods("K1", "金士顿内存");
    addGoods("K2", "硬盘");
    db().exec("update qmv_goods set g_jy=1 where g_sn='K2'");
    kav::Spxxgl list(session(), prompt);
    // selectGoods returns a statement with its parameters and does not run it, so the lambda
    // executes it. The typed text passes through searchKey first; an empty category means no
    // category filter.
    auto rows = [&](const QString& key, bool disabled, const QString& cat = {}) {
        const kav::SqlQuery q = list.selectGoods(kav::Spxxgl::searchKey(key), disabled, cat);
        return db().rows(q.sql, q.params);
    };
    // K1 is the one enabled row, as K2 was disabled above and the pseudo goods item already was.
    // With disabled goods included the count is 1 + 2 = 3.
    EXPECT_EQ(count(rows("", false)), 1);
    EXPECT_EQ(count(rows("", true)), 3); // with the pseudo goods
    // The key is the pinyin initials of 金士顿, so the match cannot come from the name or from the
    // code K1.
    EXPECT_EQ(rows("jsd", false).text(0, "g_sn"), "K1"); // by short code, any case
    EXPECT_EQ(count(rows("'", false)), 0); // a quote is a plain character
    EXPECT_EQ(count(rows("", false, "1000")), 1);
    EXPECT_EQ(count(rows("", false, "1001")), 0);
    EXPECT_EQ(rows("", false).text(0, "gc_name"), "默认类别");
}

TEST_F(GoodsTest, DeleteRefusesGoodsThatAreStillReferenced)
{
    struct Case {
        const char* setup;
        const char* message;
    } cases[] = {
        { "insert into qmv_jhsp (gl_djh,g_sn) values ('CJ24010110001','G')",
            "该商品已发生过业务，单据号：CJ24010110001 不能删除！" },
        // A pending sales return, and a stock transfer: every kind counts.
        { "insert into qmv_xsthsp (gl_djh,g_sn) values ('XT24010110001','G')",
            "该商品已发生过业务，单据号：XT24010110001 不能删除！" },
        { "insert into qmv_dbsp (gl_djh,g_sn) values ('DB24010110002','G')",
            "该商品已发生过业务，单据号：DB24010110002 不能删除！" },
        { "insert into qmv_goodslist (gl_flag,gl_djh,g_sn) values ('xs','XS24010110003','G')",
            "该商品已发生过业务，单据号：XS24010110003 不能删除！" },
        { "insert into qmv_plxx (g_sn,pl_gsn) values ('P','G')", "该商品已用于产品配料，不能删除！" },
    };
    for (const Case& c : cases) {
        addGoods("G", "被引用");
        db().exec(c.setup);
        kav::Spxxgl list(session(), prompt);
        prompt.clear();
        // No yes is given beforehand: the refusal has to come without the operator confirming
        // anything.
        EXPECT_FALSE(list.deleteGoods("G")) << c.setup;
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(value("select count(*) from qmv_goods where g_sn='G'"), "1");
        // Clean up for the next case.
        for (const char* t : { "qmv_goods", "qmv_goodslist", "qmv_kcsp", "qmv_jhsp", "qmv_xsthsp", "qmv_dbsp" })
            db().exec(QStringLiteral("delete from %1 where g_sn='G'").arg(QLatin1String(t)));
        // The recipe row carries P in g_sn and names G in pl_gsn, so the loop above does not reach
        // it.
        db().exec("delete from qmv_plxx");
    }
    kav::Spxxgl list(session(), prompt);
    EXPECT_FALSE(list.deleteGoods("00000000"));
    EXPECT_EQ(prompt.last(), "该商品为系统内置商品，不能删除！");
}

TEST_F(GoodsTest, DeleteRemovesTheGoodsWithItsOpeningEntryAndPhoto)
{
    addGoods("D1", "待删", 4, 3); // opening stock only: deleted with its stock
    db().exec("insert into qmv_goodstm (g_sn,g_sptm) values ('D1','777')");
    kav::GoodsPhotos photos(session());
    QDir().mkpath(photos.folder());
    QFile f(photos.photoPath("D1"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file is enough, since existence is what gets checked. It must be closed first,
    // because Windows does not delete a file that is still held open this way.
    f.close();
    kav::Spxxgl list(session(), prompt);
    prompt.yes();
    ASSERT_TRUE(list.deleteGoods("D1"));
    // The last prompt is still the question, so a successful deletion shows no message after it.
    EXPECT_EQ(prompt.last(), "您确定要删除该商品信息吗！");
    for (const char* t : { "qmv_goods", "qmv_goodslist", "qmv_kcsp", "qmv_goodstm" })
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where g_sn='D1'").arg(QLatin1String(t))), "0") << t;
    EXPECT_FALSE(QFile::exists(photos.photoPath("D1")));
}

TEST_F(GoodsTest, DisableNeverEnablesThePseudoGoods)
{
    addGoods("E1", "可禁用");
    kav::Spxxgl list(session(), prompt);
    const qint64 e1 = value("select id from qmv_goods where g_sn='E1'").toLongLong();
    const qint64 yh = value("select id from qmv_goods where g_sn='00000000'").toLongLong();
    prompt.yes();
    // Toggling flips the flag, which would enable the pseudo goods item because it is already
    // disabled. E1 goes from enabled to disabled while the pseudo item keeps True.
    ASSERT_TRUE(list.toggleDisabled({ e1, yh }));
    EXPECT_EQ(value("select g_jy from qmv_goods where id=?", { e1 }), "True");
    EXPECT_EQ(value("select g_jy from qmv_goods where id=?", { yh }), "True");
    prompt.yes();
    // The second toggle brings E1 back. The list type is written out to pick the form that takes
    // ids, as there is also one that takes shown rows.
    list.toggleDisabled(QList<qint64> { e1 });
    EXPECT_EQ(value("select g_jy from qmv_goods where id=?", { e1 }), "False");

    prompt.yes();
    ASSERT_TRUE(list.setFixedCost(QList<qint64> { e1 }, true));
    EXPECT_EQ(prompt.last(), "成功设置：1  个商品预设进价作为销售成本价。");
    EXPECT_EQ(value("select g_gdcbj from qmv_goods where id=?", { e1 }), "True");
}

TEST_F(GoodsTest, StockTotalCountsEnabledGoodsOfTheCategory)
{
    addGoods("S1", "甲", 3, 1);
    addGoods("S2", "乙", 4, 1);
    db().exec("update qmv_goods set g_jy=1 where g_sn='S2'");
    kav::Spxxgl list(session(), prompt);
    // S2 holds 4 but is disabled, so the total is 3 and not 7.
    EXPECT_EQ(list.stockTotal({}, {}), "3");
    EXPECT_EQ(list.stockTotal("S1", "1000"), "3");
    // A category without goods gives the text 0, not an empty string.
    EXPECT_EQ(list.stockTotal({}, "1001"), "0");
}

// ------------------------------------------------------------ category tree

TEST_F(GoodsTest, CategoriesGetCodesByLevelUpToSixteenCharacters)
{
    kav::GoodsClassTree tree(session(), prompt);
    int key = defaultClassKey(); // "1000"
    QStringList codes;
    // Each turn creates a child of the previous one and adds three digits to the code: 4
    // characters for 1000, then 7, 10, 13 and 16. A fifth level would need 19 and is refused
    // below.
    for (int i = 0; i < 4; ++i) {
        const auto child = tree.createClass(key);
        ASSERT_TRUE(child.has_value());
        key = *child;
        codes << tree.node(key)->sn;
    }
    EXPECT_EQ(codes, (QStringList { "1000100", "1000100100", "1000100100100", "1000100100100100" }));
    EXPECT_EQ(tree.node(key)->name, "新类别");
    EXPECT_FALSE(tree.createClass(key).has_value());
    EXPECT_EQ(prompt.last(), "该类别层数已到底层，不能添加下级类别！");
    // A top-level category under the root.
    const int root = value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
    EXPECT_EQ(tree.node(*tree.createClass(root))->sn, "1001");
}

TEST_F(GoodsTest, CategoryKeysSkipMultiplesOfTen)
{
    kav::GoodsClassTree tree(session(), prompt);
    const int parent = defaultClassKey();
    QList<int> keys;
    // One run has to reach 10, which is allowed, and go on past 20, which is not; a much smaller
    // count would no longer test the skip.
    for (int i = 0; i < 20; ++i)
        keys << *tree.createClass(parent);
    EXPECT_TRUE(keys.contains(10)); // 10 itself is kept
    for (int k : keys)
        EXPECT_FALSE(k > 10 && k % 10 == 0) << k;
    EXPECT_EQ(tree.node(keys.last())->cid, keys.last());
}

TEST_F(GoodsTest, CategoryDeleteRefusals)
{
    kav::GoodsClassTree tree(session(), prompt);
    const int root = value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
    EXPECT_FALSE(tree.deleteClass(root));
    EXPECT_EQ(prompt.last(), "该类别是系统内置类别，不能删除！");
    EXPECT_FALSE(tree.deleteClass(defaultClassKey()));
    EXPECT_EQ(prompt.last(), "该类别是系统内置类别，不能删除！");

    const int top = *tree.createClass(root);
    const int child = *tree.createClass(top);
    // The goods sit in the child, not in the category being deleted, so the check has to look
    // through the whole subtree.
    db().exec("update qmv_goods set gc_sn=? where g_sn='00000000'", { tree.node(child)->sn });
    EXPECT_FALSE(tree.deleteClass(top));
    EXPECT_EQ(prompt.last(), "该类别下有商品信息，不能删除！");

    // A category hung below by a move keeps its code; its goods still count.
    db().exec("update qmv_goods set gc_sn='1000' where g_sn='00000000'");
    const int other = *tree.createClass(root);
    db().exec("update qmv_goods set gc_sn=? where g_sn='00000000'", { tree.node(other)->sn });
    // With codes 1001 for the first category and 1002 for this one, the move leaves 1002 in place.
    // A search for codes beginning with 1001 would miss its goods; the check must follow the
    // parent links.
    db().exec("update qmv_goodsclass set gc_pid=? where gc_key=?", { top, other });
    EXPECT_FALSE(tree.deleteClass(top));
    EXPECT_EQ(prompt.last(), "该类别下有商品信息，不能删除！");

    db().exec("update qmv_goods set gc_sn='1000' where g_sn='00000000'");
    prompt.yes();
    // Once the goods are back in 1000, deletion takes the whole subtree, including the category
    // that was hung there by the move.
    EXPECT_TRUE(tree.deleteClass(top));
    EXPECT_FALSE(tree.node(child).has_value());
    EXPECT_FALSE(tree.node(other).has_value());
}

// The category search takes the first match as the table holds the
// categories, whatever their order in the tree.
TEST_F(GoodsTest, CategorySearchTakesTheFirstMatchOfTheTable)
{
    kav::GoodsClassTree tree(session(), prompt);
    const int root = value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
    const int first = *tree.createClass(root);
    const int second = *tree.createClass(root);
    tree.rename(first, "苹果");
    tree.rename(second, "苹果梨");
    // The first row moves behind the second in the tree's key order.
    db().exec("update qmv_goodsclass set gc_key=99 where gc_key=?", { first });
    // Both names match the key. Going by gc_key would put 99 last and return 苹果梨 instead.
    EXPECT_EQ(tree.searchName("苹"), "苹果");
    EXPECT_EQ(tree.searchName("PG"), "苹果");
}

TEST_F(GoodsTest, CategoryMovesChangeOnlyTheParentLink)
{
    kav::GoodsClassTree tree(session(), prompt);
    const int root = value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
    const int a = *tree.createClass(root);
    const int b = *tree.createClass(root);
    const int a1 = *tree.createClass(a);
    const QString a1code = tree.node(a1)->sn;
    EXPECT_FALSE(tree.moveUp(a)); // a top-level category stays
    EXPECT_TRUE(tree.moveUp(a1));
    EXPECT_EQ(tree.node(a1)->pid, root);
    EXPECT_EQ(tree.node(a1)->sn, a1code);
    EXPECT_TRUE(tree.moveDown(a1)); // under its next sibling? none after it: the previous one
    EXPECT_EQ(tree.node(a1)->pid, b);
    EXPECT_FALSE(tree.moveDown(a1)); // an only child stays
    // The first argument is dragged onto the second. By now this target hangs below another
    // category, so the refusal rests on its lower level and not on its being a descendant.
    EXPECT_FALSE(tree.canDrop(a, a1)); // a lower target is refused
    EXPECT_TRUE(tree.drop(a1, a));

    tree.rename(a, "电脑配件");
    // Renaming also rebuilds the stored short code from the new name, and the search below finds
    // the category through it.
    EXPECT_EQ(value("select gc_jm from qmv_goodsclass where gc_key=?", { a }), "DNPJ");
    EXPECT_EQ(tree.searchName("dn"), "电脑配件");
    EXPECT_EQ(tree.searchName("'"), "");
}

} // namespace kavtest
