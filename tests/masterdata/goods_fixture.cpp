/*
 * Makes goods for the tests through the add dialog's own logic, so that a goods item comes with
 * its opening rows. addGoods takes a form from fields(), lets the category fill it in, then sets
 * quantity and price and saves.
 */
#include "goods_fixture.h"

#include "masterdata/goods/spxxgl_add.h"

namespace kavtest {

int GoodsTest::defaultClassKey()
{
    return value(QStringLiteral("select gc_key from qmv_goodsclass where gc_sn='1000'")).toInt();
}

kav::GoodsFields GoodsTest::fields(const QString& code, const QString& name)
{
    kav::GoodsFields f;
    f.code = code;
    f.name = name;
    f.unit = QStringLiteral("个");
    f.openingWarehouse = QStringLiteral("100001");
    return f;
}

QString GoodsTest::addGoods(const QString& code, const QString& name, double qty, double price)
{
    kav::SpxxglAdd add(session(), prompt, QStringLiteral("spxxgl"));
    EXPECT_TRUE(add.activate());
    kav::GoodsFields f = fields(code, name);
    EXPECT_TRUE(add.chooseCategory(defaultClassKey(), f));
    // chooseCategory may have put a proposed code into f, so the caller's is set again.
    f.code = code;
    f.openingQty = qty;
    f.jj = price;
    EXPECT_EQ(add.saveValue(f), kav::SpxxglAdd::SaveResult::SavedNext) << prompt.last().toStdString();
    return code;
}

} // namespace kavtest
