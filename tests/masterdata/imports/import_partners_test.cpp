#include "partner_fixture.h"

#include "masterdata/imports/import_partners.h"
#include "test_data.h"

using kav::PartnerImport;

namespace kavtest {

class PartnerImportTest : public PartnerTest {
protected:
    QString workbook(const QStringList& header, const std::vector<std::vector<QVariant>>& rows)
    {
        return writeSheet(prog.path("parties.xlsx"), header, rows);
    }
    // Reads, stages and imports; the import is kept for its rows.
    std::optional<kav::ExcelStaging::Summary> run(const kav::PartnerKind& kind, const QString& path)
    {
        imp = std::make_unique<PartnerImport>(s(), prompt, kind);
        imp->setToday(QDate(2026, 3, 5));
        EXPECT_TRUE(imp->openFile(path));
        imp->stage();
        return imp->import();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& r : imp->staging().rows())
            out << r.text;
        return out;
    }
    std::unique_ptr<PartnerImport> imp;
};

TEST_F(PartnerImportTest, OpeningReceivableIsRegisteredAndBooked)
{
    ASSERT_TRUE(
        run(kav::customerKind(), workbook({ "客户名称", "联系电话", "期初应收" }, { { "华强电子", "0755-1", 1500 } })));
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    const QString code = value("select kh_sn from qmv_khxx where kh_name='华强电子'");
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(
        rowsText("select kh_tele,kh_lwje,kt_sn,kt_name,ck_sn,ck_name,kh_jm from qmv_khxx where kh_sn=?", { code }),
        "0755-1/1500/1000/零售客户/-1/所有仓库/HQDZ");
    EXPECT_EQ(
        rowsText("select k_djlx,k_djtxt,k_yfje,k_ljje,k_note,k_check,k_rq from qmv_ysyfk_dj where k_ghskh=?", { code }),
        "YS/期初应收款/1500/1500/导入时应收款/True/2026-03-05");
    EXPECT_EQ(rowsText("select k_type,k_yfje,k_ljje,gl_djh like 'YS260305%' from qmv_ysyfk where k_ghskh=?", { code }),
        "kh/1500/1500/1");
}

// A sheet row whose name cell is empty gets no staging row and counts as
// failed; a name of blanks only is staged and fails with its status.
TEST_F(PartnerImportTest, AnEmptyNameFailsAndTheOthersComeFromTheirOwnRows)
{
    ASSERT_TRUE(run(kav::customerKind(),
        workbook({ "客户名称", "联系人" },
            { { "甲公司", "张" }, { "乙公司", "王" }, { QVariant(), "李" }, { "  ", "周" }, { "丙", "赵" } })));
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入3条\r\n\r\n失败2条\r\n\r\n取消导入0条");
    EXPECT_EQ(texts(), QStringList({ "导入成功", "导入成功", "导入失败,客户名称不能为空!", "导入成功" }));
    EXPECT_EQ(value("select kh_lxr from qmv_khxx where kh_name='丙'"), "赵");
}

TEST_F(PartnerImportTest, NamesAlreadyThereOrTwiceInTheSheetFail)
{
    addCustomer("老客户");
    ASSERT_TRUE(run(kav::customerKind(), workbook({ "客户名称" }, { { "老客户" }, { "新客户" }, { "新客户" } })));
    EXPECT_EQ(texts(), QStringList({ "导入失败,客户已经存在!", "导入成功", "导入失败,客户已经存在!" }));
    // A second press walks the list again: every name now exists, nothing is
    // written twice.
    ASSERT_TRUE(imp->import());
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入0条\r\n\r\n失败3条\r\n\r\n取消导入0条");
    EXPECT_EQ(texts(), QStringList({ "导入失败,客户已经存在!", "导入失败,客户已经存在!", "导入失败,客户已经存在!" }));
    EXPECT_EQ(value("select count(*) from qmv_khxx where kh_name='新客户'"), "1");
}

// Only the very name counts as existing, letter case included, on either
// engine: a name differing in case alone is imported as another party, the
// same name again is refused.
TEST_F(PartnerImportTest, ANameDifferingOnlyInLetterCaseIsAnotherParty)
{
    struct Case {
        const kav::PartnerKind& kind;
        const char* table;
        const char* column;
        const char* header;
        const char* refused;
    } cases[] = {
        { kav::customerKind(), "qmv_khxx", "kh_name", "客户名称", "导入失败,客户已经存在!" },
        { kav::supplierKind(), "qmv_ghsxx", "ghs_name", "供货商名称", "导入失败,供货商已经存在!" },
    };
    for (const Case& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const QString column = QString::fromUtf8(c.column);
        db().exec(QString("insert into %1 (%2) values ('ABC Trading')").arg(table, column));
        ASSERT_TRUE(run(c.kind,
            workbook({ QString::fromUtf8(c.header) },
                { { "abc trading" }, { "ABC Trading" }, { "Abc Trading" }, { "abc trading" } })));
        EXPECT_EQ(texts(),
            QStringList({ "导入成功", QString::fromUtf8(c.refused), "导入成功", QString::fromUtf8(c.refused) }))
            << c.table;
        EXPECT_EQ(rowsText(QString("select %2 from %1 where lower(%2)='abc trading' order by id").arg(table, column)),
            "ABC Trading,abc trading,Abc Trading")
            << c.table;
    }
}

// A name longer than its 128 stored characters is compared as it will be
// stored: two rows that differ only after the 128th character give one
// customer, the second is refused.
TEST_F(PartnerImportTest, ALongNameIsComparedAsItIsStored)
{
    const QString base(128, QChar(u'甲'));
    ASSERT_TRUE(run(kav::customerKind(), workbook({ "客户名称" }, { { base + "一" }, { base + "二" } })));
    EXPECT_EQ(texts(), QStringList({ "导入成功", "导入失败,客户已经存在!" }));
    EXPECT_EQ(value("select count(*) from qmv_khxx where kh_name='" + base + "'"), "1");
    // Its short code is that of the stored name and fits its column.
    EXPECT_EQ(value("select length(kh_jm) from qmv_khxx where kh_name='" + base + "'"), "128");
}

TEST_F(PartnerImportTest, AmountsTypesAndAreas)
{
    ASSERT_TRUE(run(kav::customerKind(),
        workbook({ "客户名称", "期初应收", "客户类型", "所属地区" },
            { { "A", "0.00", "二级", "华南" }, { "B", QVariant(), "VIP", "" }, { "C", "一千", "", "" },
                { "D", " 0", "", "" }, { "E", 1e25, "", "" } })));
    // A text is no amount; a number no amount column holds is out of range.
    EXPECT_EQ(texts()[2], "导入失败,第4行“期初应收”列（B列）不是有效的数值!");
    EXPECT_EQ(texts()[4], "导入失败,第6行“期初应收”列（B列）超出范围!");
    EXPECT_EQ(value("select count(*) from qmv_khxx where kh_name='E'"), "0");
    EXPECT_EQ(rowsText("select kh_name,kt_sn,kt_name,z_name,kh_lwje from qmv_khxx where kh_name in ('A','B') "
                       "order by kh_name"),
        "A/1002/二级/华南/0,B/1000/零售客户//0");
    // A stated zero is booked; an empty cell books nothing.
    EXPECT_EQ(value("select count(*) from qmv_ysyfk a join qmv_khxx b on a.k_ghskh=b.kh_sn where b.kh_name='A'"), "1");
    EXPECT_EQ(value("select count(*) from qmv_ysyfk a join qmv_khxx b on a.k_ghskh=b.kh_sn where b.kh_name='B'"), "0");
    // The cell is read untrimmed: only exactly "0" books nothing.
    EXPECT_EQ(value("select count(*) from qmv_ysyfk a join qmv_khxx b on a.k_ghskh=b.kh_sn where b.kh_name='D'"), "1");
    EXPECT_EQ(value("select count(*) from qmv_zone where z_name='华南'"), "1");
    EXPECT_EQ(value("select count(*) from qmv_khtype"), "6"); // no customer type is made
}

TEST_F(PartnerImportTest, AnErrorCellIsNoAmount)
{
    // A formula that failed in Excel (#DIV/0!, #N/A) refuses its row, naming
    // the row and the column, and is not booked as a zero opening amount.
    const QString path = writeRawXlsx(prog.path("errors.xlsx"),
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>客户名称</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>期初应收</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>甲</t></is></c>"
        "<c r=\"B2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>乙</t></is></c><c r=\"B3\" t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>丙</t></is></c><c r=\"B4\"><v>12</v></c></row>");
    ASSERT_TRUE(run(kav::customerKind(), path));
    EXPECT_EQ(texts(),
        QStringList({ "第2行“期初应收”列（B列）是错误值#DIV/0!，不能导入",
            "第3行“期初应收”列（B列）是错误值#N/A，不能导入", "导入成功" }));
    EXPECT_EQ(value("select group_concat(kh_name) from qmv_khxx where kh_name in ('甲','乙','丙')"), "丙");
}

TEST_F(PartnerImportTest, SupplierImportMakesItsTypeAndBooksThePayable)
{
    ASSERT_TRUE(run(kav::supplierKind(),
        workbook({ "供货商名称", "供货商类型", "期初应付", "备注" }, { { "远方贸易", "VIP", 800, "月结" } })));
    EXPECT_EQ(rowsText("select gt_name,ghs_lwje,ghs_note from qmv_ghsxx where ghs_name='远方贸易'"), "VIP/800/月结");
    EXPECT_EQ(value("select count(*) from qmv_ghstype where gt_name='VIP'"), "1");
    EXPECT_EQ(rowsText("select k_djlx,k_djtxt,k_note,k_ljje from qmv_ysyfk_dj"), "YF/期初应付款/导入时应付款/800");
}

TEST_F(PartnerImportTest, ANewSupplierTypeCarriesTheNameItsSupplierHolds)
{
    ASSERT_TRUE(run(kav::supplierKind(),
        workbook({ "供货商名称", "供货商类型" }, { { "近邻商行", "A,B级" }, { "远邻商行", "A,B级" } })));
    EXPECT_EQ(value("select group_concat(gt_name) from qmv_ghsxx where ghs_name like '%邻商行'"), "A,B级,A,B级");
    // One type, named as the suppliers name it.
    EXPECT_EQ(value("select count(*) from qmv_ghstype where gt_name like 'A%B级'"), "1");
    EXPECT_EQ(value("select gt_sn from qmv_ghstype where gt_name='A,B级'"), "100004");
}

// A supplier's type is found by its exact name, letter case included: a type
// differing only in case is another one, made for the supplier, so that the
// supplier's dialog shows the type the supplier holds.
TEST_F(PartnerImportTest, ASupplierTypeDifferingOnlyInLetterCaseIsMadeForIt)
{
    db().exec("insert into qmv_ghstype (gt_sn,gt_name,gt_default) values ('100004','VIP',0)");
    ASSERT_TRUE(run(kav::supplierKind(),
        workbook({ "供货商名称", "供货商类型" }, { { "近邻商行", "vip" }, { "远邻商行", "VIP" } })));
    EXPECT_EQ(texts(), QStringList({ "导入成功", "导入成功" }));
    EXPECT_EQ(rowsText("select gt_name from qmv_ghsxx where ghs_name like '%邻商行' order by ghs_sn"), "vip,VIP");
    EXPECT_EQ(rowsText("select gt_sn,gt_name from qmv_ghstype where gt_sn>'100003' order by gt_sn"),
        "100004/VIP,100005/vip");
}

// A customer and a supplier import open at the same time (two operators) keep
// their own mapping and staged rows: staging one sheet leaves the other's, and
// each imports the rows of its own sheet.
TEST_F(PartnerImportTest, TwoImportsAtOnceKeepTheirOwnMappingAndRows)
{
    PartnerImport customers(s(), prompt, kav::customerKind());
    ASSERT_TRUE(customers.openFile(writeSheet(prog.path("customers.xlsx"), { "客户名称", "联系人" },
        { { "甲公司", "张" }, { "乙公司", "王" } })));
    customers.stage();
    PartnerImport suppliers(s(), prompt, kav::supplierKind());
    ASSERT_TRUE(suppliers.openFile(
        writeSheet(prog.path("suppliers.xlsx"), { "供货商名称", "联系电话" }, { { "丙商行", "0755-1" } })));
    suppliers.stage();
    ASSERT_TRUE(customers.import());
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入2条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    ASSERT_TRUE(suppliers.import());
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条");
    EXPECT_EQ(rowsText("select kh_name,kh_lxr from qmv_khxx where kh_name in ('甲公司','乙公司','丙商行') "
                       "order by kh_sn"),
        "甲公司/张,乙公司/王");
    EXPECT_EQ(rowsText("select ghs_name,ghs_tele from qmv_ghsxx where ghs_name in ('甲公司','乙公司','丙商行')"),
        "丙商行/0755-1");
}

// In the customer import a mapping row's tick and field are independent,
// and the import takes the field of every row, ticked or not. In the
// supplier import unticking a row clears its field, and only a ticked row
// takes one.
TEST_F(PartnerImportTest, TickAndFieldOfAMappingRow)
{
    imp = std::make_unique<PartnerImport>(s(), prompt, kav::customerKind());
    ASSERT_TRUE(imp->openFile(workbook({ "客户名称", "电话" }, { { "甲公司", "0755-8" } })));
    kav::ImportMapping& customers = imp->mapping();
    customers.setTicked(0, false);
    EXPECT_EQ(customers.rows()[0].fieldId, "kh_name");
    EXPECT_TRUE(customers.setField(1, "kh_tele"));
    EXPECT_FALSE(customers.rows()[1].ticked);
    imp->stage();
    ASSERT_TRUE(imp->import());
    EXPECT_EQ(value("select kh_tele from qmv_khxx where kh_name='甲公司'"), "0755-8");

    imp = std::make_unique<PartnerImport>(s(), prompt, kav::supplierKind());
    ASSERT_TRUE(imp->openFile(workbook({ "供货商名称", "电话" }, { { "乙公司", "0755-9" } })));
    kav::ImportMapping& suppliers = imp->mapping();
    EXPECT_FALSE(suppliers.setField(1, "ghs_tele"));
    suppliers.setTicked(0, false);
    EXPECT_EQ(suppliers.rows()[0].fieldId, "");
}

TEST_F(PartnerImportTest, UntickedRowsAreCancelled)
{
    imp = std::make_unique<PartnerImport>(s(), prompt, kav::customerKind());
    ASSERT_TRUE(imp->openFile(workbook({ "客户名称" }, { { "甲" }, { "乙" } })));
    EXPECT_EQ(imp->stage(false), 2);
    imp->staging().rows()[0].ticked = true;
    ASSERT_TRUE(imp->import());
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入1条");
}

} // namespace kavtest
