#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// What the bills of materials tell when another PC changed what a window
// read before its write.
namespace bom_texts {
inline const QString productGone = QStringLiteral("该产品已被其他操作员删除，本次操作没有保存！");
inline const QString componentTaken = QStringLiteral("该配料已被其他操作员添加，本次操作没有保存！");
inline const QString copiedGone = QStringLiteral("复制的产品已被其他操作员删除，本次操作没有保存！");
} // namespace bom_texts

// The bills of materials "产品配料": the products (goods marked g_tssp) and
// the components each consists of (qmv_plxx), with the commands of the list
// window. Components are written at once; there is no save step.
//
// Several PCs edit one bill: a window keeps the goods row of the product and
// each component row as it read them (by id), and every write checks them
// again inside its transaction.
class BomList {
public:
    BomList(Session& session, Prompt& prompt);

    // What a product is to a write on its bill: the goods row by its id, its
    // code and its product mark.
    static const QStringList kProductColumns;
    // What a component row is to a change of it: every column the windows show.
    static const QStringList kComponentColumns;
    // The goods row `code` as a window that reads it now shows it.
    static ShownRow productRow(Session& session, const QString& code);
    static ShownRow componentRow(Session& session, qint64 id);
    // Inside the caller's transaction: the product is still the goods row
    // read and still a product; otherwise `prompt` (when given) is told.
    static bool productStillShown(Session& session, const ShownRow& product, Prompt* prompt);

    // Enabled products (the pseudo goods left out) whose code, short code or
    // name contains the key, by code.
    SqlQuery products(const QString& key) const;
    // The search key: trimmed and cleaned.
    static QString searchKey(const QString& text);

    // The components of a product with their goods data and their stock in
    // their warehouse, by id; components whose warehouse is gone are left out.
    // None for an empty product code (no product listed).
    static SqlQuery components(const QString& product);
    // Every component of every product ("导出全部").
    static SqlQuery allComponents();
    // The caption above the components: name + " 的配料信息".
    static QString componentsCaption(const QString& productName);

    // "删除配料": asks, then deletes the component row as shown. True when deleted.
    bool deleteComponent(const ShownRow& component);
    bool deleteComponent(qint64 id) { return deleteComponent(componentRow(session_, id)); }
    // "全部清除": asks, then deletes every component; the goods stays a product.
    bool clearComponents(const ShownRow& product);
    bool clearComponents(const QString& product) { return clearComponents(productRow(session_, product)); }
    // "删除": asks, then the goods is no product any more and loses its bill.
    bool deleteProduct(const ShownRow& product);
    bool deleteProduct(const QString& product) { return deleteProduct(productRow(session_, product)); }

    // "复制该商品的配料(&W)" and "粘贴商品配料(&Z)": the target gains the
    // components of the copied product that it lacks.
    void copy(const ShownRow& product);
    void copy(const QString& product) { copy(productRow(session_, product)); }
    bool hasCopy() const { return !copied_.isNull(); }
    void forgetCopy() { copied_ = {}; }
    bool paste(const ShownRow& target);
    bool paste(const QString& target) { return paste(productRow(session_, target)); }

    // On close: component rows without a component code are removed.
    void cleanUp();

private:
    Session& session_;
    Prompt& prompt_;
    ShownRow copied_;
};

} // namespace kav
