/*
 * Runs the bulk goods operations and the category moves against a test database and checks the
 * stored rows, the return value and the last message to the operator. The first fixture adds
 * lookups that turn names and codes into the keys and ids the operations take; the second builds
 * on it with a ready category tree for the moves. A test prepares rows with plain SQL, queues an
 * answer on the prompt where a question should be refused or confirmed, runs the operation and
 * reads the tables back. Category positions are compared in key order, so a move is judged both by
 * the new codes and by where the category is listed.
 */
#include "import_fixture.h"

#include "core/db/db.h"
#include "core/rights.h"
#include "db_faults.h"
#include "masterdata/goods/bulk_class_move.h"
#include "masterdata/goods/bulk_goods.h"
#include "masterdata/goods/spxxgl.h"
#include "masterdata/goods/spxxgl_add.h"
#include "masterdata/goods/spxxgl_modi.h"

using kav::BulkGoods;
using kav::ClassMove;
using Placement = kav::ClassMove::Placement;

namespace kavtest {

class BulkTest : public ImportTest {
protected:
    // A category under `parent` with the next key; returns its key.
    int addClass(const QString& code, const QString& name, int parent)
    {
        // One above the highest key puts the new category last in the key order that tree() lists.
        const int key = value("select max(gc_key) from qmv_goodsclass").toInt() + 1;
        db().exec("insert into qmv_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values (?,?,?,?,?)",
            { code, name, key, parent, key });
        return key;
    }
    int keyOf(const QString& name)
    {
        // Names are the handles of categories in these tests, so a test must not give two
        // categories the same name.
        return value("select gc_key from qmv_goodsclass where gc_name=?", { name }).toInt();
    }
    // "name:code:parent name" of every category below the root, in key order.
    QString tree()
    {
        // The join gives each category its parent's name and gc_pid<>0 leaves out the root.
        // rowsText puts '/' between columns and ',' between rows; the slash is then replaced, so a
        // row reads like A1:1001100:A.
        return rowsText("select a.gc_name,a.gc_sn,b.gc_name from qmv_goodsclass a join qmv_goodsclass b "
                        "on a.gc_pid=b.gc_key where a.gc_pid<>0 order by a.gc_key")
            .replace('/', ':');
    }
    qint64 idOf(const QString& code) { return value("select id from qmv_goods where g_sn=?", { code }).toLongLong(); }
};

TEST_F(BulkTest, PriceLevelsFromTheCurrentCategoryWithoutRounding)
{
    // A second category beside the default 1000, so that the limit to one category has something
    // to leave out.
    const int other = addClass("1001", "其他", 1);
    addGoods("A1", "甲");
    addGoods("A2", "乙");
    addGoods("B1", "丙");
    // 3.33 is chosen because 3.33 * 0.9 = 2.997 and 3.33 * 1.1 = 3.663 both need a third decimal,
    // which rounding to two would lose.
    db().exec("update qmv_goods set g_sj=3.33");
    db().exec("update qmv_goods set gc_sn='1001',gc_cid=? where g_sn='B1'", { other });
    BulkGoods tools(session(), prompt);
    EXPECT_EQ(tools.categoryOf(idOf("A1")).sn, "1000");
    // With false the change is limited to the category passed in. B1 is in 1001, so its level
    // price stays 0 while A1 and A2 get 2.997.
    ASSERT_TRUE(tools.setPriceLevels("g_sj1", "g_sj", 0.9, false, tools.categoryOf(idOf("A1"))));
    EXPECT_EQ(rowsText("select g_sn,g_sj1 from qmv_goods where g_sn in ('A1','A2','B1') order by g_sn"),
        "A1/2.997,A2/2.997,B1/0");
    // With true all goods are changed and the category may be empty; B1 is the one checked,
    // because the call before had to skip it.
    ASSERT_TRUE(tools.setPriceLevels("g_lsj", "g_sj", 1.1, true, {}));
    EXPECT_EQ(value("select g_lsj from qmv_goods where g_sn='B1'"), "3.663");
    EXPECT_TRUE(prompt.log.empty()); // no question, no message
}

TEST_F(BulkTest, CostPricesAreBasesWithoutARight)
{
    BulkGoods tools(session(), prompt);
    EXPECT_EQ(tools.levelBases().size(), 10u);
    db().exec("insert into qmv_role (r_sn,r_name,qtcz) values ('100009','营业员','000000000000000000000')");
    // The role is switched in the running session. The check of hasRight below makes sure that the
    // second count of bases really is taken without the right.
    session().login.r_sn = "100009";
    EXPECT_FALSE(kav::hasRight(session(), kav::RightModule::qtcz, 16));
    EXPECT_EQ(tools.levelBases().size(), 10u);
    addGoods("A1", "甲", 0, 50);
    // Factor 1 copies the base, so the cost price of 50 has to appear unchanged as the level
    // price.
    EXPECT_TRUE(tools.setPriceLevels("g_sj1", "g_jj", 1, true, {}));
    EXPECT_EQ(value("select g_sj1 from qmv_goods where g_sn='A1'"), "50");
    // The base is passed as text, and one that is not a column name has to return false. Reading
    // 50 again afterwards shows that the table and the price are as before.
    EXPECT_FALSE(tools.setPriceLevels("g_sj1", "g_sj1; drop table qmv_goods", 1, true, {}));
    EXPECT_EQ(value("select g_sj1 from qmv_goods where g_sn='A1'"), "50");
}

TEST_F(BulkTest, ShortCodeAndMinimumStock)
{
    addGoods("A1", "甲");
    addGoods("A2", "乙");
    BulkGoods tools(session(), prompt);
    // The short code is stored without the outer blanks and in capitals.
    tools.setShortCode(idOf("A1"), "  abc-1 ");
    EXPECT_EQ(value("select g_jm from qmv_goods where g_sn='A1'"), "ABC-1");
    // The queued no is used up by the first call; the same call made again goes through and
    // changes both goods.
    prompt.no();
    EXPECT_FALSE(tools.setMinStock({ idOf("A1"), idOf("A2") }, 5));
    EXPECT_TRUE(tools.setMinStock({ idOf("A1"), idOf("A2") }, 5));
    EXPECT_EQ(prompt.last(), "成功修改：2  个商品信息。");
    EXPECT_EQ(value("select count(*) from qmv_goods where g_zdkc=5"), "2");
    // The column holds whole numbers: a value with decimals is stored as the
    // nearest one, as the goods dialogs store it.
    prompt.yes();
    EXPECT_TRUE(tools.setMinStock({ idOf("A1") }, 2.6));
    EXPECT_EQ(value("select g_zdkc from qmv_goods where g_sn='A1'"), "3");
}

TEST_F(BulkTest, BatchDeleteKeepsGoodsInUse)
{
    addGoods("A1", "只有期初", 3, 2); // opening stock only: deleted with it
    addGoods("A2", "待审进货");
    addGoods("A3", "空");
    // One purchase row that names A2 is enough to keep it, and the document number of that row is
    // the one quoted in the refusal.
    db().exec("insert into qmv_jhsp (gl_djh,g_sn) values ('CJ26030510001','A2')");
    BulkGoods tools(session(), prompt);
    BulkGoods::DeleteResult r;
    // The call returns true although two of the four goods are refused. A3 comes after both of
    // them in the selection, so its deletion shows that a refusal does not end the batch.
    ASSERT_TRUE(tools.deleteGoods({ idOf("A1"), idOf("A2"), idOf("00000000"), idOf("A3") }, r));
    EXPECT_EQ(r.deleted, 2);
    // Refusals are listed in the order of the selection. The name of the built-in goods item is
    // read from the database, so the test does not depend on its wording.
    EXPECT_EQ(r.lines,
        QStringList({ "商品编号：A2 商品名称：待审进货  已发生过业务，单据号：CJ26030510001 不能删除！",
            "商品编号：00000000 商品名称："
                + value("select g_name from qmv_goods where "
                        "g_sn='00000000'")
                + "  为系统内置商品，不能删除！" }));
    EXPECT_EQ(prompt.last(), "成功删除：2  个商品信息。");
    // The goods row, its opening entry and its stock row have to go together.
    EXPECT_EQ(value("select count(*) from qmv_goods where g_sn='A1'"), "0");
    EXPECT_EQ(value("select count(*) from qmv_goodslist where g_sn='A1'"), "0");
    EXPECT_EQ(value("select count(*) from qmv_kcsp where g_sn='A1'"), "0");
}

// A goods action that fails part way changes nothing: not half a selection
// disabled, re-priced, moved or deleted, nor a new goods item without its
// opening entry, a renamed one whose ledger rows keep the old name, or a
// category under its new parent with its old codes.
TEST_F(BulkTest, AnActionThatFailsPartWayChangesNothing)
{
    addGoods("A1", "甲", 3, 2);
    addGoods("A2", "乙", 4, 2);
    const int parent = addClass("1001", "A", 1);
    addClass("1001100", "A1", parent);
    addClass("1002", "B", 1);
    // A2 is put into A1, below the category that is moved, so the move has a goods row to update
    // and runs into the fault there.
    db().exec("update qmv_goods set gc_sn='1001100' where g_sn='A2'");
    const QList<qint64> both { idOf("A1"), idOf("A2") };
    // The fault is tied to the second goods item of the selection. The first one is therefore
    // already changed when the failure comes, and the test can see whether that change is taken
    // back.
    const QString second = "old.id=" + QString::number(idOf("A2"));
    kav::Spxxgl list(session(), prompt);
    BulkGoods tools(session(), prompt);
    kav::SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    // Each case gives the trigger event, the row condition under which it fails, and the action to
    // run. Condition 1 fails at the first row touched, which suits actions whose earlier steps
    // write to another table.
    const struct {
        const char* name;
        QString event, condition;
        std::function<void()> run;
    } cases[] = {
        { "disable", "before update on qmv_goods", second, [&] { list.setDisabled(both, true); } },
        { "fixed cost price", "before update on qmv_goods", second, [&] { list.setFixedCost(both, true); } },
        { "category", "before update on qmv_goods", second, [&] { list.changeCategory(both, "1002"); } },
        { "minimum stock", "before update on qmv_goods", second, [&] { tools.setMinStock(both, 5); } },
        { "bulk delete", "before delete on qmv_goods", second,
            [&] {
                BulkGoods::DeleteResult r;
                tools.deleteGoods(both, r);
            } },
        { "add", "before insert on qmv_goodslist", "1",
            [&] {
                kav::GoodsFields f = fields("N1", "丙");
                // ASSERT_TRUE leaves the function it stands in and needs one that returns void,
                // which the type of run provides.
                ASSERT_TRUE(add.chooseCategory(defaultClassKey(), f));
                // Set after the category is chosen, because choosing it writes a proposed code
                // into the fields.
                f.code = "N1";
                add.saveValue(f);
            } },
        { "modify", "before update on qmv_goodslist", "1",
            [&] {
                kav::SpxxglModi modi(session(), prompt);
                kav::GoodsFields f;
                ASSERT_TRUE(modi.load(idOf("A1"), f));
                f.name = "甲二";
                modi.saveValue(f);
            } },
        { "category move", "before update on qmv_goods", "1",
            [&] { ClassMove(session(), prompt).move(keyOf("A"), keyOf("B"), Placement::Child); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case and before the fault is put in, so every action is compared
        // with its own starting state.
        const Snapshot before = snapshotOf(db());
        injectFault(db(), c.event, c.condition);
        // The error has to reach the caller; an action that swallowed it would fail here even if
        // the data were intact.
        EXPECT_THROW(c.run(), kav::DbError);
        // The fault is removed before the comparison, so the trigger is neither part of the second
        // snapshot nor active in the next case.
        removeFault(db());
        EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
    }
}

// Five levels of codes: 4, 7, 10, 13 and 16 characters.
class ClassMoveTest : public BulkTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because addClass already reads and writes the database.
        BulkTest::SetUp();
        // Keys rise in the order of these calls, so the untouched tree lists A, A1, A11, A111, B,
        // B1. A is four levels deep and B two, which gives the depth rule a long and a short
        // branch.
        const int a = addClass("1001", "A", 1);
        const int a1 = addClass("1001100", "A1", a);
        const int a11 = addClass("1001100100", "A11", a1);
        addClass("1001100100100", "A111", a11);
        const int b = addClass("1002", "B", 1);
        addClass("1002100", "B1", b);
    }
    bool move(const char* source, const char* target, Placement p)
    {
        return ClassMove(session(), prompt).move(keyOf(source), keyOf(target), p);
    }
};

TEST_F(ClassMoveTest, RefusedMoves)
{
    addClass("1002100100", "B11", keyOf("B1"));
    // One picture of the tree serves all cases, since none of them may change anything.
    const QString before = tree();
    // A place beside a descendant is refused like one below it: beside A1 still means below A,
    // inside the branch that is being moved.
    struct Case {
        const char* source;
        const char* target;
        Placement placement;
        QString message;
    } cases[] = {
        { "A", "A", Placement::Child, "移动的类别不能与目标类别相同，请选择其他类别！" },
        { "B", "所有类别", Placement::NextSibling, "当前类别是最高级类别，不能出现同级别的类别！" },
        { "A", "A11", Placement::Child, "不能将类别移动到它自己的下级类别中，请选择其他类别！" },
        { "A", "A1", Placement::PrevSibling, "不能将类别移动到它自己的下级类别中，请选择其他类别！" },
        // A111's 13 characters and B1's 7 are above 15 together.
        { "A", "B1", Placement::Child, "类别‘A111’ 层数移动之后超过底层，不能移动到下级类别！" },
        { "A1", "A111", Placement::NextSibling, "不能将类别移动到它自己的下级类别中，请选择其他类别！" },
    };
    for (const Case& c : cases) {
        // Several cases expect the same message, so one left over from the case before could hide
        // a missing one.
        prompt.clear();
        EXPECT_FALSE(move(c.source, c.target, c.placement)) << c.source << " -> " << c.target;
        EXPECT_EQ(prompt.last(), c.message) << c.source << " -> " << c.target;
    }
    EXPECT_EQ(tree(), before);
}

// Below the target, the longest code of the moved subtree and the target's
// code may be 15 characters together; beside the target no depth counts.
TEST_F(ClassMoveTest, DepthRuleOfMovesBelowAndBeside)
{
    // C is three levels deep and just fits below B; B11 gives a third-level category to move
    // beside.
    const int c = addClass("1003", "C", 1);
    const int c1 = addClass("1003100", "C1", c);
    addClass("1003100100", "C11", c1);
    addClass("1002100100", "B11", keyOf("B1"));
    struct Case {
        const char* source;
        const char* target;
        Placement placement;
        bool moved;
        QString message;
    } cases[] = {
        // A top-level category with four levels below another top-level one:
        // 13 + 4 > 15.
        { "A", "B", Placement::Child, false, "类别‘A111’ 层数移动之后超过底层，不能移动到下级类别！" },
        // A second-level category with fourth-level descendants: 13 + 4 > 15.
        { "A1", "B", Placement::Child, false, "类别‘A111’ 层数移动之后超过底层，不能移动到下级类别！" },
        // Three levels below a top-level one: 10 + 4 <= 15.
        { "C", "B", Placement::Child, true, "类别移动成功！" },
        // Beside a third-level category the subtree keeps all its levels.
        { "A", "B11", Placement::PrevSibling, true, "类别移动成功！" },
    };
    // The cases share one tree and run in order: C is already below B when A is moved beside B11.
    for (const Case& k : cases) {
        prompt.clear();
        EXPECT_EQ(move(k.source, k.target, k.placement), k.moved) << k.source << " -> " << k.target;
        EXPECT_EQ(prompt.last(), k.message) << k.source << " -> " << k.target;
    }
    // C's codes became 7, 10 and 13 characters long under B; A's subtree
    // beside B11 has codes up to 19 characters.
    EXPECT_EQ(rowsText("select gc_name,gc_sn from qmv_goodsclass where gc_name like 'C%' order by gc_sn"),
        "C/1002101,C1/1002101100,C11/1002101100100");
    // The place shows in the keys, not in the code: A is put before B11 but gets 1002100101, the
    // number after B11's 1002100100.
    EXPECT_EQ(rowsText("select gc_name,gc_sn from qmv_goodsclass where gc_name like 'A%' order by gc_sn"),
        "A/1002100101,A1/1002100101100,A11/1002100101100100,A111/1002100101100100100");
}

TEST_F(ClassMoveTest, ASecondLevelCategoryMovedToTheTopKeepsItsKeyAndItsGoodsFollow)
{
    const int a1 = keyOf("A1");
    addGoods("G1", "甲");
    // G1 is put into A11, not into A1 itself, to check that goods deeper in the moved branch are
    // followed too: 1001100100 becomes 1003100.
    db().exec("update qmv_goods set gc_sn='1001100100' where g_sn='G1'");
    // The root's name is the target, so Child makes A1 a top-level category. 1000 to 1002 are in
    // use, which gives it 1003.
    ASSERT_TRUE(move("A1", "所有类别", Placement::Child));
    EXPECT_EQ(keyOf("A1"), a1); // a child keeps its key
    EXPECT_EQ(tree(),
        "默认类别:1000:所有类别,A:1001:所有类别,A1:1003:所有类别,A11:1003100:A1,A111:1003100100:A11,"
        "B:1002:所有类别,B1:1002100:B");
    // Goods follow with their category code; their own code stays.
    EXPECT_EQ(rowsText("select g_sn,gc_sn from qmv_goods where g_sn='G1'"), "G1/1003100");
}

TEST_F(ClassMoveTest, BeforeTheParentsSibling)
{
    addGoods("G1", "甲");
    db().exec("update qmv_goods set gc_sn='1001100' where g_sn='G1'");
    ASSERT_TRUE(move("A1", "B", Placement::PrevSibling));
    // The listing is by key, so A1 now stands directly before B and after its own descendants,
    // although its code 1003 is higher than B's 1002.
    EXPECT_EQ(tree(),
        "默认类别:1000:所有类别,A:1001:所有类别,A11:1003100:A1,A111:1003100100:A11,A1:1003:所有类别,"
        "B:1002:所有类别,B1:1002100:B");
    EXPECT_EQ(value("select gc_sn from qmv_goods where g_sn='G1'"), "1003");
}

TEST_F(ClassMoveTest, AfterACategoryHigherUp)
{
    ASSERT_TRUE(move("B1", "A", Placement::NextSibling));
    // B1 lands right after A among the top-level categories.
    EXPECT_EQ(tree(),
        "默认类别:1000:所有类别,A:1001:所有类别,B1:1003:所有类别,A1:1001100:A,A11:1001100100:A1,"
        "A111:1001100100100:A11,B:1002:所有类别");
}

TEST_F(ClassMoveTest, AmongTheSameParentsChildren)
{
    // The parent stays the same, yet A's code goes from 1001 to 1003 and its whole branch is
    // recoded with it. A1, A11 and A111 keep their places before B; A alone passes it.
    ASSERT_TRUE(move("A", "B", Placement::NextSibling));
    // Keys in tree order: A now stands after B.
    EXPECT_EQ(tree(),
        "默认类别:1000:所有类别,A1:1003100:A,A11:1003100100:A1,A111:1003100100100:A11,"
        "B:1002:所有类别,A:1003:所有类别,B1:1002100:B");
}

} // namespace kavtest
