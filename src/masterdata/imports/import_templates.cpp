/*
 * Builds a fixed list of header-only workbooks and saves each as an .xlsx file in a given folder.
 * A small helper turns a name and its captions into one template, the list is made afresh on each
 * call, and the writer walks it and counts the files. Nothing is kept between calls, so a change
 * to the list shows in the next write.
 */
#include "masterdata/imports/import_templates.h"

#include "platform/excel/excel_writer.h"

#include <QDir>

namespace kav {

namespace {

ImportTemplate make(const QString& name, const QStringList& header)
{
    ImportTemplate t;
    t.name = name;
    t.sheet.header = header;
    // One width per caption in header order, so widths[i] belongs to header[i]. Up to four
    // characters the minimum of 10 holds (4 * 2.5 = 10); the five of "供货商名称" give 12.5.
    for (const QString& h : header)
        t.sheet.widths.push_back(std::max<double>(10, h.size() * 2.5));
    return t;
}

} // namespace

// Caption order matters where an import reads by position: BomImport takes the quantity from
// column 2 for one product and column 4 for many, as the two 配料 templates have it. The names must
// match what PartnerImport::templateName and BomImport::templateName return.
std::vector<ImportTemplate> importTemplates()
{
    // The mapped-column templates carry the catalogue's captions, so every
    // column maps by itself; the fixed-column ones are read by position.
    return {
        make(QStringLiteral("商品信息模板"),
            { QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                QStringLiteral("规格型号"), QStringLiteral("颜色"), QStringLiteral("商品条码"),
                QStringLiteral("最低库存"), QStringLiteral("期初库存"), QStringLiteral("预设进价"),
                QStringLiteral("预设售价"), QStringLiteral("一级价格"), QStringLiteral("二级价格"),
                QStringLiteral("三级价格"), QStringLiteral("四级价格"), QStringLiteral("五级价格"),
                QStringLiteral("零售价"), QStringLiteral("生产厂商"), QStringLiteral("所在货架"),
                QStringLiteral("商品类别"), QStringLiteral("备注") }),
        make(QStringLiteral("商品单价模板"),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价") }),
        make(QStringLiteral("商品库位信息模板"),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("库位名称") }),
        make(QStringLiteral("商品辅助单位模板"),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                QStringLiteral("转换系数"), QStringLiteral("商品条码") }),
        make(QStringLiteral("客户模板"),
            { QStringLiteral("客户名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                QStringLiteral("期初应收"), QStringLiteral("客户类型"), QStringLiteral("所属地区"),
                QStringLiteral("联系地址"), QStringLiteral("备注") }),
        make(QStringLiteral("供货商模板"),
            { QStringLiteral("供货商名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                QStringLiteral("期初应付"), QStringLiteral("供货商类型"), QStringLiteral("所属地区"),
                QStringLiteral("联系地址"), QStringLiteral("备注") }),
        make(QStringLiteral("配料信息模板"),
            { QStringLiteral("配料编号"), QStringLiteral("配料名称"), QStringLiteral("配料数量"),
                QStringLiteral("配料仓库"), QStringLiteral("备注") }),
        make(QStringLiteral("产品配料信息模板"),
            { QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("配料编号"),
                QStringLiteral("配料名称"), QStringLiteral("配料数量"), QStringLiteral("配料仓库"),
                QStringLiteral("备注") }),
        // The Excel import of purchase lines (receipts and orders; production
        // receipts read the same layout).
        make(QStringLiteral("采购进货单模板"),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("数量"),
                QStringLiteral("备注") }),
        // The Excel import of department requisition lines.
        make(QStringLiteral("部门领用单模板"),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("数量"), QStringLiteral("备注") }),
        // The Excel import of sales lines.
        make(QStringLiteral("商品销售单模板"),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("折扣率"),
                QStringLiteral("数量"), QStringLiteral("备注") }),
    };
}

// An exception from a write ends the loop: the files written before it stay, and no count is
// returned.
int writeImportTemplates(const QString& dir)
{
    // Creates missing parent folders as well and accepts a folder that is already there; it comes
    // first because the files go straight into it.
    QDir().mkpath(dir);
    int n = 0;
    // The returned vector is a temporary that the range-for keeps alive until the loop ends, so
    // the reference stays valid.
    for (const ImportTemplate& t : importTemplates()) {
        writeWorkbook(QDir(dir).filePath(t.name + QStringLiteral(".xlsx")), t.sheet);
        // Reached only once the write has returned, so a full run over the present list gives 11.
        ++n;
    }
    return n;
}

} // namespace kav
