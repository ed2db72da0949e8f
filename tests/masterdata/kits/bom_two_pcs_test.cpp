// Two PCs edit one bill of materials: a component the other PC added
// meanwhile is not added a second time, a product deleted meanwhile gets no
// component row, and a component deleted meanwhile is not changed; each is
// told in Chinese and nothing is written.
#include "import_fixture.h"
#include "interrupting_prompt.h"

#include "core/db/shown_row.h"
#include "masterdata/kits/bom_editor.h"
#include "masterdata/kits/bom_import.h"
#include "masterdata/kits/bom_list.h"

#include <functional>
#include <memory>

using namespace kav;

namespace kavtest {
namespace {

class BomTwoPcsTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const char* code : { "P1", "P2", "C1", "C2" })
            addGoods(code, QStringLiteral("商品") + code);
        db().exec("update qmv_goods set g_tssp=1 where g_sn in ('P1','P2')");
        db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values ('P1','C2',2,'100001','','1')");
    }
    std::unique_ptr<Session> other() { return otherCopy(set.dir(), session()); }
    QString components(const QString& product)
    {
        return rowsText("select pl_gsn,pl_sl from qmv_plxx where g_sn=? order by id", { product });
    }
    static void addComponent(Session& s, const QString& product, const QString& component)
    {
        ScriptedPrompt quiet;
        BomEditor editor(s, quiet);
        editor.setProduct(product);
        ASSERT_TRUE(editor.addAtOnce(component)) << quiet.last().toStdString();
    }
    static void deleteProduct(Session& s, const QString& product)
    {
        ScriptedPrompt yes;
        ASSERT_TRUE(BomList(s, yes).deleteProduct(product));
    }
    // The goods item deleted and added again under its code, as a product.
    static void remakeGoods(Session& s, const QString& code)
    {
        s.db().exec("delete from qmv_goods where g_sn=?", { code });
        s.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_tssp) values (?,?,'','个','1000',1)",
            { code, QStringLiteral("商品") + code });
    }
};

// Another PC adds the component the editor is about to add (its candidate
// list still offers it): added at once, through the quantity dialog or by
// the one-product import, the bill used to get two rows for it.
TEST_F(BomTwoPcsTest, AComponentAddedMeanwhileIsNotAddedTwice)
{
    const struct {
        const char* name;
        std::function<bool(Prompt&)> add;
        const char* told;
    } adds[] = {
        { "at once",
            [this](Prompt& p) {
                BomEditor editor(session(), p);
                editor.setProduct("P1");
                addComponent(*other(), "P1", "C1");
                return editor.addAtOnce("C1");
            },
            "该配料已被其他操作员添加，本次操作没有保存！" },
        { "quantity dialog",
            [this](Prompt& p) {
                BomQuantity dialog(session(), p, BomQuantity::Mode::Add, "C1", 0, "P1");
                BomQuantity::Values v = dialog.initial();
                addComponent(*other(), "P1", "C1");
                v.qty = 3;
                return dialog.confirm(v);
            },
            "该配料已被其他操作员添加，本次操作没有保存！" },
        { "one-product import",
            [this](Prompt& p) {
                BomImport imp(session(), p, BomImport::Mode::OneProduct, "P1");
                EXPECT_TRUE(imp.read(workbook("bom.xlsx", { "配料编号", "配料名称", "数量", "仓库", "备注" },
                    { { "C1", "", 3, "主仓库", "" } })));
                EXPECT_EQ(imp.staging().rows()[0].text, "可顺利导入");
                addComponent(*other(), "P1", "C1");
                const auto summary = imp.import();
                EXPECT_EQ(imp.staging().rows()[0].text, "配料信息已存在");
                return summary && summary->imported > 0;
            },
            "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入0条\r\n\r\n失败1条" },
    };
    for (const auto& a : adds) {
        SCOPED_TRACE(a.name);
        db().exec("delete from qmv_plxx where pl_gsn='C1'");
        ScriptedPrompt p;
        EXPECT_FALSE(a.add(p));
        EXPECT_EQ(p.last(), QString::fromUtf8(a.told));
        EXPECT_EQ(components("P1"), "C2/2,C1/1");
    }
}

// The one-product import of a product deleted on another PC (or deleted and
// made anew under its code) after the sheet was read writes none of its
// rows: each is refused with the reason.
TEST_F(BomTwoPcsTest, AnImportForAProductDeletedMeanwhileWritesNothing)
{
    for (const bool remade : { false, true }) {
        SCOPED_TRACE(remade ? "re-created" : "deleted");
        db().exec("delete from qmv_plxx where g_sn='P1'");
        db().exec("update qmv_goods set g_tssp=1 where g_sn='P1'");
        BomImport imp(session(), prompt, BomImport::Mode::OneProduct, "P1");
        ASSERT_TRUE(imp.read(workbook("bom.xlsx", { "配料编号", "配料名称", "数量", "仓库", "备注" },
            { { "C1", "", 3, "主仓库", "" }, { "C2", "", 1, "主仓库", "" } })));
        auto o = other();
        if (remade)
            remakeGoods(*o, "P1");
        else
            deleteProduct(*o, "P1");
        const auto summary = imp.import();
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->imported, 0);
        EXPECT_EQ(imp.staging().rows()[0].text, "该产品已被其他操作员删除，本次操作没有保存！");
        EXPECT_EQ(components("P1"), "");
    }
}

// 修改 of a component that another PC deleted (or deleted and added again)
// while the quantity dialog was open is told and writes nothing: it used to
// close as saved with nothing written, or change the row added anew.
TEST_F(BomTwoPcsTest, AChangeOfAComponentDeletedMeanwhileIsTold)
{
    for (const auto mode : { BomQuantity::Mode::List, BomQuantity::Mode::Modify }) {
        for (const bool readded : { false, true }) {
            SCOPED_TRACE(std::string(mode == BomQuantity::Mode::List ? "list" : "editor") + (readded ? ", re-added" : ""));
            db().exec("delete from qmv_plxx");
            db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values "
                      "('P1','C2',2,'100001','','1')");
            const qint64 id = value("select id from qmv_plxx where pl_gsn='C2'").toLongLong();
            ScriptedPrompt p;
            BomQuantity dialog(session(), p, mode, "C2", id);
            BomQuantity::Values v = dialog.initial();
            v.qty = 7;
            auto o = other();
            o->db().exec("delete from qmv_plxx where id=?", { id });
            if (readded)
                o->db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values "
                             "('P1','C2',2,'100001','','1')");
            const QString logs = value("select count(*) from qmv_log");
            EXPECT_FALSE(dialog.confirm(v));
            EXPECT_EQ(p.last(), kRowGone);
            EXPECT_EQ(components("P1"), readded ? "C2/2" : "");
            EXPECT_EQ(value("select count(*) from qmv_log"), logs);
        }
    }
}

// The quantity dialog opened on a component another PC deleted after the
// list read it shows nothing of the row; confirming what it shows is told
// that the row is gone, not that the quantity must be above 0.
TEST_F(BomTwoPcsTest, TheQuantityDialogOfAComponentGoneBeforeItOpenedTellsItGone)
{
    for (const auto mode : { BomQuantity::Mode::List, BomQuantity::Mode::Modify }) {
        SCOPED_TRACE(mode == BomQuantity::Mode::List ? "list" : "editor");
        db().exec("delete from qmv_plxx");
        db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values ('P1','C2',2,'100001','','1')");
        const qint64 id = value("select id from qmv_plxx where pl_gsn='C2'").toLongLong();
        other()->db().exec("delete from qmv_plxx where id=?", { id });
        ScriptedPrompt p;
        BomQuantity dialog(session(), p, mode, "C2", id);
        EXPECT_FALSE(dialog.confirm(dialog.initial()));
        EXPECT_EQ(p.last(), kRowGone);
        EXPECT_TRUE(dialog.refusedAsStale());
        EXPECT_EQ(components("P1"), "");
    }
}

} // namespace
} // namespace kavtest
