/*
 * Writes the import templates into a scratch folder and checks them from the side of the imports
 * that use them. One test compares the files on disk with the template names the imports report;
 * the other opens three templates as if an operator had filled in nothing, checks the column
 * mapping each import derives, then carries the goods import through staging to its refusal.
 */
#include "import_fixture.h"

#include "masterdata/imports/import_goods.h"
#include "masterdata/imports/import_goods_values.h"
#include "masterdata/imports/import_partners.h"
#include "masterdata/imports/import_templates.h"
#include "masterdata/kits/bom_import.h"
#include "masterdata/partners/partner_kind.h"
#include "stock/bmly_doc.h"

#include <QFileInfo>

namespace kavtest {

class ImportTemplatesTest : public ImportTest { };

TEST_F(ImportTemplatesTest, EveryImportFindsItsTemplate)
{
    const QString dir = set.path("模板文件");
    // The count equals the length of the names list below, so a template added to the writer alone
    // fails here.
    ASSERT_EQ(kav::writeImportTemplates(dir), 11);
    using Kind = kav::GoodsValueImport::Kind;
    // Most names come from the import classes themselves, so renaming a template on one side only
    // is caught; the purchase and sales names are spelled out.
    const QStringList names { kav::GoodsImport::kTemplate,
        kav::GoodsValueImport(session(), prompt, Kind::Price).templateName(),
        kav::GoodsValueImport(session(), prompt, Kind::Shelf).templateName(),
        kav::GoodsValueImport(session(), prompt, Kind::Unit).templateName(),
        kav::PartnerImport(session(), prompt, kav::customerKind()).templateName(),
        kav::PartnerImport(session(), prompt, kav::supplierKind()).templateName(),
        kav::BomImport(session(), prompt, kav::BomImport::Mode::OneProduct).templateName(),
        kav::BomImport(session(), prompt, kav::BomImport::Mode::ManyProducts).templateName(),
        QStringLiteral("采购进货单模板"), QStringLiteral("商品销售单模板"), kav::bmly::kImportTemplate };
    for (const QString& n : names)
        EXPECT_TRUE(QFileInfo::exists(dir + "/" + n + ".xlsx")) << n.toStdString();
}

TEST_F(ImportTemplatesTest, MappedTemplatesMapEveryColumnByThemselves)
{
    const QString dir = set.path("模板文件");
    kav::writeImportTemplates(dir);
    kav::GoodsImport goods(session(), prompt);
    ASSERT_TRUE(goods.openFile(dir + "/商品信息模板.xlsx"));
    kav::PartnerImport customers(session(), prompt, kav::customerKind());
    ASSERT_TRUE(customers.openFile(dir + "/客户模板.xlsx"));
    kav::PartnerImport suppliers(session(), prompt, kav::supplierKind());
    ASSERT_TRUE(suppliers.openFile(dir + "/供货商模板.xlsx"));
    // The pointers refer to mappings held by the three imports, which must outlive this loop.
    for (kav::ImportMapping* m : { &goods.mapping(), &customers.mapping(), &suppliers.mapping() }) {
        // Ticks alone would miss a column left out of the template; the size comparison catches
        // that.
        EXPECT_EQ(m->rows().size(), m->catalogue().size());
        for (const auto& row : m->rows())
            EXPECT_TRUE(row.ticked) << row.excelField.toStdString();
    }
    // An empty template has nothing to import.
    goods.stage();
    EXPECT_FALSE(goods.import());
    EXPECT_EQ(prompt.last(), "模板中没有数据，不能进行导入操作！");
}

} // namespace kavtest
