// Two PCs edit one bill of materials: a component another PC added meanwhile
// is not added a second time, a product deleted meanwhile gets no component,
// and a component row changed or deleted meanwhile is not written over; each
// is told in Chinese and nothing is written.
#include "import_fixture.h"
#include "interrupting_prompt.h"

#include "core/db/shown_row.h"
#include "db_faults.h"
#include "masterdata/kits/bom_editor.h"
#include "masterdata/kits/bom_import.h"
#include "masterdata/kits/bom_list.h"

#include <functional>
#include <memory>

using namespace kav;

namespace kavtest {
namespace {

class BomMeanwhileTest : public ImportTest {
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

// Every write on a bill of materials, after another PC changed what the
// window read (a), deleted it (b), deleted it and made it anew under the same
// code (c): refused with its Chinese text and nothing written, or (verdict
// "") what a window opened afresh would have written. Nothing in the program
// puts a bill's row or product to use in a way that stops these writes (d):
// a document expanding a kit reads the bill and changes nothing in it.
TEST_F(BomMeanwhileTest, EveryWriteOnABillReadBeforeAnotherPcActed)
{
    enum Meanwhile { Changed, Deleted, Recreated };
    using Elsewhere = std::function<void(Session&)>;
    const QString gone = bom_texts::productGone;
    const Elsewhere productDeleted = [](Session& o) { deleteProduct(o, "P1"); };
    const Elsewhere productRemade = [](Session& o) {
        o.db().exec("delete from qmv_plxx where g_sn='P1'");
        remakeGoods(o, "P1");
    };
    const Elsewhere productRenamed = [](Session& o) { o.db().exec("update qmv_goods set g_name='新名' where g_sn='P1'"); };
    const qint64 c2 = value("select id from qmv_plxx where g_sn='P1' and pl_gsn='C2'").toLongLong();
    const Elsewhere rowChanged = [](Session& o) {
        ScriptedPrompt quiet;
        const qint64 id = o.db().value("select id from qmv_plxx where g_sn='P1' and pl_gsn='C2'").toLongLong();
        BomQuantity d(o, quiet, BomQuantity::Mode::Modify, "C2", id);
        BomQuantity::Values v = d.initial();
        v.qty = 5;
        ASSERT_TRUE(d.confirm(v));
    };
    const Elsewhere rowDeleted = [](Session& o) { o.db().exec("delete from qmv_plxx where g_sn='P1' and pl_gsn='C2'"); };
    const Elsewhere rowRemade = [](Session& o) {
        o.db().exec("delete from qmv_plxx where g_sn='P1' and pl_gsn='C2'");
        o.db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values ('P1','C2',2,'100001','','1')");
    };
    struct Path {
        const char* name;
        // The window reads, telling `p`; the write it then makes.
        std::function<std::function<bool()>(Prompt& p)> read;
        Elsewhere elsewhere[3];
        QString verdict[3];
    };
    const Path paths[] = {
        { "加入所选商品(F8) 添加配料",
            [this](Prompt& p) {
                auto d = std::make_shared<BomQuantity>(session(), p, BomQuantity::Mode::Add, "C1", 0, "P1");
                return std::function<bool()>([d] { return d->confirm({ "100001", 2, "" }); });
            },
            { [](Session& o) { addComponent(o, "P1", "C1"); }, productDeleted, productRemade },
            { bom_texts::componentTaken, gone, gone } },
        { "双击加入配料",
            [this](Prompt& p) {
                auto editor = std::make_shared<BomEditor>(session(), p);
                editor->setProduct("P1");
                const ShownRow candidate = editor->goodsRow("C1");
                return std::function<bool()>([editor, candidate] { return editor->addAtOnce(candidate); });
            },
            { [](Session& o) { addComponent(o, "P1", "C1"); }, productDeleted, productRemade },
            { bom_texts::componentTaken, gone, gone } },
        { "修改配料 (列表)",
            [this, c2](Prompt& p) {
                auto d = std::make_shared<BomQuantity>(session(), p, BomQuantity::Mode::List, "C2", c2);
                return std::function<bool()>([d] { return d->confirm({ "100001", 7, "改" }); });
            },
            { rowChanged, rowDeleted, rowRemade }, { kRowChanged, kRowGone, kRowGone } },
        { "修改(F9)",
            [this, c2](Prompt& p) {
                auto d = std::make_shared<BomQuantity>(session(), p, BomQuantity::Mode::Modify, "C2", c2);
                return std::function<bool()>([d] { return d->confirm({ "100001", 7, "改" }); });
            },
            { rowChanged, rowDeleted, rowRemade }, { kRowChanged, kRowGone, kRowGone } },
        { "删除配料",
            [this, c2](Prompt& p) {
                const ShownRow row = BomList::componentRow(session(), c2);
                return std::function<bool()>([this, row, &p] { return BomList(session(), p).deleteComponent(row); });
            },
            { rowChanged, rowDeleted, rowRemade }, { kRowChanged, kRowGone, kRowGone } },
        { "全部清除",
            [this](Prompt& p) {
                const ShownRow product = BomList::productRow(session(), "P1");
                return std::function<bool()>(
                    [this, product, &p] { return BomList(session(), p).clearComponents(product); });
            },
            { productRenamed, productDeleted, productRemade }, { "", gone, gone } },
        { "删除 (产品)",
            [this](Prompt& p) {
                const ShownRow product = BomList::productRow(session(), "P1");
                return std::function<bool()>(
                    [this, product, &p] { return BomList(session(), p).deleteProduct(product); });
            },
            { productRenamed, productDeleted, productRemade }, { "", gone, gone } },
        { "粘贴商品配料",
            [this](Prompt& p) {
                auto list = std::make_shared<BomList>(session(), p);
                list->copy(BomList::productRow(session(), "P2"));
                const ShownRow target = BomList::productRow(session(), "P1");
                return std::function<bool()>([list, target] { return list->paste(target); });
            },
            { productRenamed, productDeleted, productRemade }, { "", gone, gone } },
        { "选择产品",
            [this](Prompt& p) {
                const ShownRow goods = BomList::productRow(session(), "C1");
                return std::function<bool()>([this, goods, &p] { return BomEditor(session(), p).chooseProduct(goods); });
            },
            { [](Session& o) { o.db().exec("update qmv_goods set g_name='新名' where g_sn='C1'"); },
                [](Session& o) { o.db().exec("delete from qmv_goods where g_sn='C1'"); },
                [](Session& o) { remakeGoods(o, "C1"); } },
            { "", kRowGone, kRowGone } },
    };
    const char* names[] = { "changed", "deleted", "re-created" };
    for (const Path& path : paths) {
        for (int m = Changed; m <= Recreated; ++m) {
            SCOPED_TRACE(std::string(path.name) + ", " + names[m]);
            // The bill as every case starts: P1 a product with C2 (the same
            // row id each time), P2 a product with C1, C1 no product.
            db().exec("delete from qmv_plxx");
            db().exec("delete from qmv_goods where g_sn in ('P1','C1')");
            for (const char* code : { "P1", "C1" })
                db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_tssp) values (?,?,'','个','1000',0)",
                    { QString::fromLatin1(code), QStringLiteral("商品") + code });
            db().exec("update qmv_goods set g_tssp=1 where g_sn in ('P1','P2')");
            db().exec("insert into qmv_plxx (id,g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values "
                      "(?,'P1','C2',2,'100001','','1')",
                { c2 });
            db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_note,pl_flag) values ('P2','C1',1,'100001','','1')");
            ScriptedPrompt p;
            const auto write = path.read(p);
            path.elsewhere[m](*other());
            const Snapshot before = snapshotOf(db());
            const bool wrote = write();
            if (path.verdict[m].isEmpty()) {
                EXPECT_TRUE(wrote) << p.texts().join('|').toStdString();
                continue;
            }
            EXPECT_FALSE(wrote);
            EXPECT_EQ(p.last(), path.verdict[m]);
            EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
        }
    }
}

} // namespace
} // namespace kavtest
