/*
 * Checks the lists offered in combo boxes: which rows they hold, in what order, and where an extra
 * item such as "all" goes. The kav functions read the account set and return a ComboList, which
 * show turns into one line for comparison. Settings and the operator logged in also shape the
 * staff lists, so those tests change both and ask again.
 */
#include "core/combo_lists.h"
#include "services_fixture.h"

using kav::ComboItem;
using kav::ComboList;
using kavtest::ServicesTest;

namespace {

// Items are joined by a bar, with the code after an equals sign. An item without a code shows its
// text alone, so an empty item appears as nothing between two bars.
QString show(const ComboList& l)
{
    QStringList out;
    for (const ComboItem& i : l)
        out << (i.code.isEmpty() ? i.text : i.text + "=" + i.code);
    return out.join('|');
}

class ComboListsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the inserts need its open database.
        ServicesTest::SetUp();
        db().exec("insert into qmv_ckxx (ck_sn, ck_name, ck_asn) values ('100002', '二号仓', '100002,')");
        db().exec("insert into qmv_user (u_sn, u_name, u_jy, u_cg, u_xs, ck_sn) values "
                  "('100002', '张三', 0, 0, 1, '100002'), "
                  "('100003', '李四', 0, 1, 1, '100001'), ('100004', '停用', 1, 1, 1, '-1'), "
                  "('100005', '王五', 0, 1, 1, '100002')");
    }
};

TEST_F(ComboListsTest, CodedListsAndTheirExtraItems)
{
    EXPECT_EQ(show(kav::setComList(s(), "qmv_ckxx", "ck_name", "ck_sn", "id")), "主仓库=100001|二号仓=100002");
    // The extra item comes first and carries the code -1, whatever the sort order.
    EXPECT_EQ(show(kav::setComList(s(), "qmv_ckxx", "ck_name", "ck_sn", "ck_sn desc", "全部")),
        "全部=-1|二号仓=100002|主仓库=100001");
    EXPECT_EQ(show(kav::setComListWhere(s(), "qmv_ckxx", "ck_name", "ck_sn", "id", "where ck_sn=?", "所有仓库",
                  { QStringLiteral("100002") })),
        "所有仓库=-1|二号仓=100002");
    EXPECT_EQ(
        show(kav::setComListWhereExtraLast(s(), "qmv_ckxx", "ck_name", "ck_sn", "id", "where ck_default<>0", "其它")),
        "主仓库=100001|其它=-1");
    // Without a where clause, this variant leaves the extra item out.
    EXPECT_EQ(show(kav::setComListWhereExtraLast(s(), "qmv_ckxx", "ck_name", "ck_sn", "id", "", "其它")),
        "主仓库=100001|二号仓=100002");
    EXPECT_EQ(show(kav::setCkComList(s(), "qmv_ckxx", "ck_name", "ck_sn", "id", "", "所有仓库")),
        "所有仓库=-1|主仓库=100001|二号仓=100002");
    // The warehouse list adds 所有仓库 as an extra item but drops 全部仓库.
    EXPECT_EQ(show(kav::setCkComList(s(), "qmv_ckxx", "ck_name", "ck_sn", "id", "", "全部仓库")),
        "主仓库=100001|二号仓=100002");
    EXPECT_EQ(show(kav::setVclComList(s(), "qmv_ckxx", "ck_name", "ck_sn", "id")), "主仓库=100001|二号仓=100002");
    EXPECT_THROW(kav::setComList(s(), "qmv_ckxx", "ck_name", "ck_sn", "id; drop table qmv_ckxx"), kav::DbError);
}

TEST_F(ComboListsTest, PlainLists)
{
    db().exec("delete from qmv_zone");
    db().exec("insert into qmv_zone (z_sn, z_name) values ('1', ' 东区 '), ('2', '西区')");
    // The two variants differ in where the empty item goes: here it follows the extra item, in
    // setVclComItems it comes before it. Both keep the spaces around a name, while
    // setVclComItemsWhere removes them.
    EXPECT_EQ(show(kav::setComItems(s(), "qmv_zone", "z_name", "id", "1", "全部")), "全部|| 东区 |西区");
    EXPECT_EQ(show(kav::setVclComItems(s(), "qmv_zone", "z_name", "id", "1", "全部")), "|全部| 东区 |西区");
    EXPECT_EQ(show(kav::setVclComItems(s(), "qmv_zone", "z_name", "id", "0", "")), " 东区 |西区");
    EXPECT_EQ(show(kav::setVclComItemsWhere(s(), "qmv_zone", "z_name", "id", "where z_sn<>?", { QStringLiteral("2") })),
        "东区");
}

TEST_F(ComboListsTest, StaffListsAndTheWarehouseScope)
{
    // 停用 has u_jy set and is left out although its other flags are on. A column name such as u_cg
    // narrows the list further, which removes 张三.
    EXPECT_EQ(show(kav::setUserList(s())), "默认员工=100001|张三=100002|李四=100003|王五=100005");
    EXPECT_EQ(show(kav::setUserList(s(), "u_cg", "所有人员")), "所有人员=-1|默认员工=100001|李四=100003|王五=100005");
    setSetting("cs_shtc", "1");
    // The administrator role sees everything, first item included.
    EXPECT_EQ(show(kav::setUserList(s(), "u_cg", "所有人员")), "所有人员=-1|默认员工=100001|李四=100003|王五=100005");
    loginAs("100002", "lily", "200001");
    // Once cs_shtc is on, an operator without the administrator role sees a narrower list. User
    // 100002 belongs to warehouse 100002, so 李四 of 100001 disappears, and so does the item for all
    // staff.
    EXPECT_EQ(show(kav::setUserList(s(), "u_cg", "所有人员")), "默认员工=100001|王五=100005");
    EXPECT_EQ(show(kav::setUserList(s())), "默认员工=100001|张三=100002|王五=100005");
}

TEST_F(ComboListsTest, CustomerSalesmenComeFirst)
{
    db().exec("insert into qmv_khxx (kh_sn, kh_usn) values ('100009', '100005,100002,')");
    // The customer's salesmen lead in code order, not in the stored order 100005, 100002. The
    // remaining staff follow, and the extra item closes the list.
    EXPECT_EQ(show(kav::setKhYwyList(s(), "100009", "u_name", "u_sn", "无")),
        "张三=100002|王五=100005|默认员工=100001|李四=100003|无=-1");
    setSetting("cs_shtc", "1");
    loginAs("100002", "lily", "200001");
    EXPECT_EQ(show(kav::setKhYwyList(s(), "100009")), "张三=100002|王五=100005|默认员工=100001");
    // An unknown customer has no salesmen to put first, so the usual order remains.
    EXPECT_EQ(show(kav::setKhYwyList(s(), "none")), "默认员工=100001|张三=100002|王五=100005");
}

TEST_F(ComboListsTest, SettlementAndUnits)
{
    EXPECT_EQ(show(kav::setJsfsList("cg")), "按实付款结算=1|余款记入应付帐=2");
    EXPECT_EQ(show(kav::setJsfsList("xs")), "按实付款结算=1|余款记入应收帐=2");
    EXPECT_EQ(show(kav::setJsfsList("")), "按实付款结算=1");

    db().exec("insert into qmv_goods (g_sn, dw_name) values ('G1', '个')");
    db().exec("insert into qmv_goodsdw (g_sn, dw_name) values ('G1', '箱'), ('G1', '盒')");
    EXPECT_EQ(show(kav::setSpDwList(s(), "G1")), "个");
    // The further units in qmv_goodsdw are listed only with this setting on. The goods' own unit
    // must stay first; the order of the others is left open.
    setSetting("cs_fzdw", "True");
    const ComboList units = kav::setSpDwList(s(), "G1");
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].text, "个");
}

TEST_F(ComboListsTest, AccountSetsFromTheRegistry)
{
    kav::Db reg;
    reg.open(s().dm().dataFile("codeinfo.dll"), true);
    // Clearing the old default leaves 分店 as the only one, so its place at the front comes from the
    // flag and not from its code. The forbidden set must not appear.
    reg.exec("update qmv_xtzt set zt_default=0");
    reg.exec("insert into qmv_xtzt (zt_sn, zt_name, zt_dbname, zt_default, zt_forbid) values "
             "('100003', '分店', 'qmv_100003.mdb', 1, 0), ('100002', '停用', 'qmv_100002.mdb', 0, 1)");
    reg.close();
    // The default set first, then the others by the order column.
    EXPECT_EQ(show(kav::setZtComList(s(), "qmv_xtzt", "zt_name", "zt_dbname", "zt_sn")),
        "分店=qmv_100003.mdb|默认帐套=qmv.mdb");
    // The list function opens the registry for itself and has to close it again.
    EXPECT_FALSE(s().dm().connZt().isOpen());
}

} // namespace
