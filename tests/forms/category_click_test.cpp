// A click on a goods category lists that category's goods and writes nothing:
// neither the node's name nor the previous node's, which another PC may have
// renamed meanwhile. Only the operator's own rename writes, over the name the
// tree showed.
#include "forms_test.h"
#include "interrupting_prompt.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"

#include <QLineEdit>
#include <QTest>

namespace {

using kavtest::FormsTest;

class CategoryClickTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        const int root = set.db().value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
        const int key = set.db().value("select max(gc_key) from qmv_goodsclass").toInt() + 1;
        set.db().exec("insert into qmv_goodsclass (gc_key,gc_pid,gc_sn,gc_cid,gc_name,gc_jm) "
                      "values (?,?,'1001',?,'配件','PJ')",
            { key, root, key });
        for (const auto& [sn, cls] : { std::pair { "A1", "1000" }, { "B2", "1000" }, { "C3", "1001" } })
            set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                          "values (?,?,'',1,0,'个',?,1)",
                { QString::fromUtf8(sn), QStringLiteral("商品") + QString::fromUtf8(sn), QString::fromUtf8(cls) });
    }
    QString className(const char* sn)
    {
        return set.db().value("select gc_name from qmv_goodsclass where gc_sn=?", { QString::fromUtf8(sn) });
    }
    static void click(kav::CategoryTree* tree, const QString& text)
    {
        QTreeWidgetItem* item = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(item, nullptr) << text.toStdString();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
};

// In either search mode: after a search, a click on a category shows every
// goods item of it, the search box empty, and the names another PC gave the
// categories meanwhile stay.
TEST_F(CategoryClickTest, AClickListsTheCategoryAndWritesNoName)
{
    for (const bool sqlMode : { false, true }) {
        SCOPED_TRACE(sqlMode ? "search on Enter" : "search while typing");
        set.db().exec("update qmv_goodsclass set gc_name='默认类别' where gc_sn='1000'");
        set.db().exec("update qmv_goodsclass set gc_name='配件' where gc_sn='1001'");
        set.session().settings.values.insert("cs_hcj", sqlMode ? "1" : "0");
        kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
        list.show();
        ASSERT_EQ(list.grid->rowCount(), 3);
        auto other = kavtest::otherCopy(set.dir(), set.session());
        other->db().exec("update qmv_goodsclass set gc_name='别处改名' where gc_sn='1000'");
        other->db().exec("update qmv_goodsclass set gc_name='别处配件' where gc_sn='1001'");
        QTest::keyClicks(list.tkey, "A1");
        QTest::keyClick(list.tkey, Qt::Key_Return);
        ASSERT_EQ(list.grid->rowCount(), 1);

        click(list.tvClass, "默认类别");
        EXPECT_TRUE(list.tkey->text().isEmpty());
        EXPECT_EQ(list.grid->rowCount(), 2);
        click(list.tvClass, "配件");
        EXPECT_EQ(list.grid->rowCount(), 1);
        EXPECT_EQ(list.focusedGoodsCode(), "C3");
        QCoreApplication::processEvents();
        EXPECT_EQ(className("1000"), "别处改名");
        EXPECT_EQ(className("1001"), "别处配件");
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
    }
}

// A rename over a name another PC changed meanwhile is refused and the tree
// shows the stored name again; a rename of a node as shown is stored.
TEST_F(CategoryClickTest, ARenameWritesOverTheNameShownOnly)
{
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    auto other = kavtest::otherCopy(set.dir(), set.session());
    other->db().exec("update qmv_goodsclass set gc_name='别处改名' where gc_sn='1000'");
    QTreeWidgetItem* node = list.tvClass->findItems("默认类别", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(node, nullptr);
    node->setText(0, QStringLiteral("我的名字")); // as the in-place editor ends
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.last(), kav::kRowChanged);
    EXPECT_EQ(className("1000"), "别处改名");
    EXPECT_FALSE(list.tvClass->findItems("别处改名", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());

    prompt.clear();
    node = list.tvClass->findItems("配件", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(node, nullptr);
    node->setText(0, QStringLiteral("电脑配件"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(className("1001"), "电脑配件");
}

} // namespace
