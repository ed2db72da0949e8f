#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "masterdata/imports/import_mapped.h"

#include <QString>

#include <optional>

namespace kav {

class Progress;
class Prompt;
class Session;

// The goods import "导入商品信息": goods created in bulk from a workbook, in
// one bottom category or in the categories the sheet names, each with its
// opening stock in one warehouse. The steps follow the dialog's panels:
// category, mapping of the sheet's columns, the staged rows, the import.
class GoodsImport : public MappedImport {
public:
    static const QString kTemplate; // "商品信息模板"

    GoodsImport(Session& session, Prompt& prompt);

    // --- Category panel ---
    // The category tree by gc_key.
    Rows categories();
    // The key of the category chosen on entry: the first one without children
    // in tree order (none when the tree has only the root).
    std::optional<int> firstBottomCategory();
    enum class Pick {
        Chosen, // a bottom category: its goods all go there
        FromSheet, // the root: each row names its category ("商品类别")
        HasChildren, // only a bottom category can be chosen; nothing changes
        Unknown
    };
    Pick clickCategory(int key);
    // Whether "下一步" may go on (a category or the root is chosen).
    bool categoryChosen() const { return chosen_; }
    bool categoryFromSheet() const { return fromSheet_; }
    const QString& categoryName() const { return categoryName_; }
    const QString& categorySn() const { return categorySn_; }
    int categoryCid() const { return categoryCid_; }

    // The warehouses of "导入仓库：" (the first is chosen at first).
    ComboList warehouses();
    QString warehouse; // code of the chosen one

    // --- Mapping and staged rows ---
    bool autoNumber = true; // "自动编号"
    bool uniqueNames = false; // "商品名称不允许重复"
    bool uniqueBarcodes = false; // "条码不能重复"

protected:
    // A row without a name is neither staged nor counted.
    bool takeRow(const SheetTable& t, int row) override;
    bool passOverRow(const SheetTable& t, const StagedRow& row) override;
    // Shown as "[" + proposed code + "]" + name.
    void stageRow(const SheetTable& t, StagedRow& row) override;
    QString writeRow(const SheetTable& t, StagedRow& row) override;
    void beforeStage() override;
    void beforeImport() override;

private:
    bool chosen_ = false;
    bool fromSheet_ = false;
    QString categoryName_;
    QString categorySn_;
    int categoryCid_ = 0;

    // State of one staging or one run.
    QString proposedFirst_;
    QString runFirst_;
    int runImported_ = 0;
};

} // namespace kav
