#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// "配料内容": the components of one product. Choosing a goods item as the
// product marks it a product at once; components are added from the goods
// not yet in its bill, with the quantity dialog or at once.
class BomEditor {
public:
    BomEditor(Session& session, Prompt& prompt);

    // Goods that may become products (enabled, not yet products), by code.
    static SqlQuery productCandidates();
    // The goods row of a product (empty when none).
    Rows productRow(const QString& code);

    // Picking a product (the picker's goods row as it showed it): it is a
    // product from now on. False (told) when another PC deleted the goods
    // meanwhile.
    bool chooseProduct(const ShownRow& goods);
    bool chooseProduct(const QString& code);
    const QString& product() const { return product_; }
    // The product the editor opens on, as read now.
    void setProduct(const QString& code);
    // Refuses (with the message) while no product is chosen.
    bool checkProduct();

    // The goods row of a candidate as a list that reads it now shows it.
    ShownRow goodsRow(const QString& code) const;
    // Inside the caller's transaction, the tests an added component passes
    // again: the product is still the one read and still a product, the
    // component's goods row still the one read, and the component not yet in
    // the product's bill (another PC may have added it meanwhile). Otherwise
    // `prompt` is told.
    static bool componentFits(
        Session& session, const ShownRow& product, const ShownRow& goods, Prompt& prompt);

    // Goods not yet components of the product (the product itself included).
    SqlQuery candidates() const;
    // The components shown here: enabled goods in a warehouse that exists.
    SqlQuery components() const;

    // Adds a candidate (as the candidate list showed it) at once: quantity 1,
    // warehouse "100002" when it exists, else "100001". False while no
    // product is chosen, or when refused.
    bool addAtOnce(const ShownRow& goods);
    bool addAtOnce(const QString& goods);
    // "删除(Del)": asks, then deletes the component row as shown.
    bool deleteComponent(const ShownRow& component);
    bool deleteComponent(qint64 id);

private:
    Session& session_;
    Prompt& prompt_;
    QString product_;
    ShownRow productShown_; // the product's goods row as the editor read it
};

// "添加配料" / "修改配料": the quantity, warehouse and note of one component.
class BomQuantity {
public:
    enum class Mode {
        List, // "cppl": a component of the list window (logged)
        Add, // "cppl_add": a new component of the editor's product
        Modify // "cppl_modi": a component in the editor
    };
    struct Values {
        QString warehouse; // ck_sn
        double qty = 0;
        QString note;
    };

    // `goods` is the component's goods code; `componentId` the row changed
    // (List, Modify); `product` the product a new row belongs to (Add). What
    // the dialog shows is read as it opens, and a confirm is written only
    // while it is still so.
    BomQuantity(
        Session& session, Prompt& prompt, Mode mode, QString goods, qint64 componentId = 0, QString product = {});

    QString caption() const; // "添加配料" / "修改配料"
    Rows goodsRow();
    ComboList warehouses();
    // What the dialog shows first.
    Values initial();
    // "确定(F5)": false (with the message) when refused.
    bool confirm(const Values& v);
    // The last confirm was refused because another PC changed what the
    // dialog showed (the dialog then closes and its opener reads again).
    bool refusedAsStale() const { return stale_; }

private:
    Session& session_;
    Prompt& prompt_;
    Mode mode_;
    QString goods_;
    qint64 componentId_;
    QString product_;
    ShownRow component_; // List, Modify: the row as read
    ShownRow productShown_, goodsShown_; // Add: the product and the component's goods as read
    bool stale_ = false;
};

} // namespace kav
