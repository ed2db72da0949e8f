#pragma once

#include <QString>
#include <QStringList>

namespace kav {

class Session;

// Whether a goods item may be deleted, and its deletion. Shared by the goods
// list's delete and the batch delete, so both refuse alike.
//
// A goods item stays while anything still refers to it: a line of any
// document (pending or approved, every kind, found from the tables that carry
// both a goods code and a document number), a ledger row other than its own
// opening entry, or a bill of materials (as product or as component). The
// check on receipt and sales lines and the ledger alone
// would leave the lines of every other document kind and the bills of
// materials pointing at a goods item that no longer exists; those refuse too.
// One referenced only by its own opening entry and stock rows is deleted
// with them, its opening stock included.
struct GoodsUse {
    enum class Kind { None, Builtin, Document, Bom };
    Kind kind = Kind::None;
    QString djh; // the document number for Kind::Document

    bool inUse() const { return kind != Kind::None; }
    // The refusal for the goods list ("该商品已发生过业务，单据号：…").
    QString message() const;
    // The result line of the batch delete for one goods item.
    QString batchLine(const QString& code, const QString& name) const;
};

class GoodsUsage {
public:
    explicit GoodsUsage(Session& session);

    GoodsUse find(const QString& code);
    // Deletes the goods with its extra barcodes, auxiliary units, opening
    // rows and stock rows in one transaction, then its photo. The caller has
    // checked find() first; this refuses nothing itself.
    void deleteGoods(const QString& code);

    // Tables whose rows are document lines naming a goods item.
    QStringList documentTables();

private:
    Session& session_;
    QStringList tables_;
};

} // namespace kav
