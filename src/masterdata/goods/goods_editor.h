#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "masterdata/goods/goods_fields.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// What the goods add and modify dialogs share: the chosen category, the
// barcode rule, the first checks of a save and the lists of their combos.
class GoodsEditor {
public:
    GoodsEditor(Session& session, Prompt& prompt);
    virtual ~GoodsEditor() = default;

    struct Lists {
        ComboList units; // newest first, "增加新单位..." first
        ComboList modelNos; // newest first
        ComboList colours;
        ComboList shelves; // by id
    };
    Lists lists();

    // The chosen category ("所属类别：").
    const QString& categoryName() const { return categoryName_; }
    const QString& categorySn() const { return categorySn_; }
    int categoryCid() const { return categoryCid_; }
    // Clicking a node remembers its node number for the barcode rule; the
    // node stays the one selected in the panel's tree.
    void clickNode(int key);
    int clickedCid() const { return clickedCid_; }
    int selectedKey() const { return selectedKey_; }

    // "确认" or a double click in the category panel: the root cannot be
    // chosen. Fills the code and barcode fields as the dialog's rules say.
    virtual bool chooseCategory(int key, GoodsFields& f);

    // The barcode rule: with automatic barcodes on and a code, the barcode
    // becomes the code, or the clicked node number followed by the code.
    void applyBarcodeRule(GoodsFields& f) const;

    // Checks shared by both saves; the first failure is shown.
    bool checkFields(const GoodsFields& f);

    // Inside a save's transaction: is the chosen category still the node
    // chosen, under the code chosen? Another PC may have deleted or moved
    // it meanwhile, and goods saved under a code no category has would drop
    // out of the goods list. Tells the operator and forgets the choice when
    // not.
    bool categoryStillThere();
    static inline const QString kCategoryGone
        = QStringLiteral("所选商品类别已被其他操作员删除或移动，本次操作没有保存，请重新选择类别！");

    // May the operator set commissions (qtcz 15)?
    bool mayEditCommission();

    // The values stored from the texts.
    static QString storedName(const QString& name);
    // The model number is stored as the box holds it, blanks included, only
    // lightly cleaned; name, maker and note are trimmed first.
    static QString storedModelNo(const QString& modelNo);
    static QString storedFreeText(const QString& text); // maker, note

protected:
    // Reads the goods (row 0 of a "select a.*,b.gc_name,b.id as gc_id" result) into the
    // fields and takes its category as the chosen one.
    void readGoodsRow(const Rows& r, GoodsFields& f);
    void setCategory(const QString& sn, int cid, const QString& name, qint64 id);
    void selectNode(int key) { selectedKey_ = key; }
    static bool settingOn(const QString& text); // neither "0" nor "False"

    Session& session_;
    Prompt& prompt_;

private:
    QString categoryName_;
    QString categorySn_;
    int categoryCid_ = 0;
    qint64 categoryId_ = 0; // the chosen node's identity
    int clickedCid_ = 0;
    int selectedKey_ = -1; // no node selected yet
};

} // namespace kav
