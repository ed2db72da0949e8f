#pragma once

#include "core/combo_lists.h"
#include "masterdata/goods/goods_editor.h"

#include <QString>

namespace kav {

// The goods add dialog "增加商品": one new goods item with its auxiliary
// units and extra barcodes (staged in the operator's scratch rows until the
// save), its opening entry in one warehouse and its photo.
//
// The context tells who opened it: "spxxgl" the goods list, "cgjh"/"cgjhsh"
// purchase receipts and orders, "spxs"/"spxssh" sales.
class SpxxglAdd : public GoodsEditor {
public:
    SpxxglAdd(Session& session, Prompt& prompt, const QString& context);

    // Activation: false (with the message) when there is no category or no
    // warehouse; else the operator's scratch rows are emptied.
    bool activate();
    // The opening warehouses, by id, and the one selected at first.
    ComboList warehouses();
    QString defaultWarehouseName();
    // The opening stock is not asked from a purchase entry tab.
    bool openingStockShown() const;

    // "确认" in the category panel: also proposes the next code of the
    // category when automatic numbering is on.
    bool chooseCategory(int key, GoodsFields& f) override;
    // A copy of the goods with that id ("粘贴"), from the goods list only.
    bool copyFrom(qint64 id, GoodsFields& f);

    // A camera photo taken for the goods that does not exist yet waits
    // under the operator's temporary name until the save.
    void setCameraPhoto(bool taken) { cameraPhoto_ = taken; }
    bool cameraPhoto() const { return cameraPhoto_; }

    enum class SaveResult {
        Refused, // a message or a "no" ended it; nothing stored
        CategoryGone, // the chosen category went meanwhile; nothing stored, choose again
        FocusPrice, // the operator wants to change the preset purchase price
        SavedNext, // from the goods list: the dialog stays for the next goods item
        SavedClose, // from a document form: the dialog closes and hands savedCode() back
        SavedKeep // any other context: the dialog stays as it is
    };
    // "保存(F5)". After SavedNext `f` is ready for the next goods item.
    SaveResult saveValue(GoodsFields& f);

    // Empties the operator's scratch units and barcodes.
    void clearScratch();

    // The goods code the dialog saved last.
    const QString& savedCode() const { return savedCode_; }

private:
    bool context(std::initializer_list<const char*> names) const;
    void insertGoods(const GoodsFields& f);
    void dropDuplicateScratch(const GoodsFields& f);
    void insertOpeningEntry(const GoodsFields& f);
    void resetForNext(GoodsFields& f);

    QString context_;
    bool cameraPhoto_ = false;
    QString savedCode_;
};

// How the texts of a new goods row are stored: the add dialog cleans what the
// operator typed; the goods import keeps the sheet's texts as read (its
// caller has already replaced the single quote).
enum class GoodsTexts { Cleaned, AsRead };

// The goods row of a new goods item of the category with code `categorySn`
// and node number `categoryCid`, from the fields: what the add dialog and the
// goods import store alike. The short code is made from `shortCodeOf`
// (trimmed), or from the name typed when it is null.
void insertNewGoods(Session& session, const GoodsFields& f, const QString& categorySn, int categoryCid,
    GoodsTexts texts = GoodsTexts::Cleaned, const QString& shortCodeOf = QString());
// The opening-stock ledger row of a new goods item in `warehouse` (quantity
// and price from its goods row, also when the quantity is 0), and its stock
// row rebuilt from it.
void insertGoodsOpeningEntry(Session& session, const QString& code, const QString& warehouse);

} // namespace kav
