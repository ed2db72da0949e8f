#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kav {

// Customers and suppliers are kept by the same rules; what differs between the
// two is gathered here, so the dialogs, the lists and their logic are one
// component each, told which kind of party they serve.
struct PartnerKind {
    enum class Type { Customer, Supplier };

    // A document table whose rows name a party of this kind by its code.
    struct DocumentTable {
        QString table;
        QString codeColumn;
    };

    Type type = Type::Customer;
    QString table; // qmv_khxx / qmv_ghsxx
    QString prefix; // column prefix: kh / ghs
    QString ledgerType; // k_type of the party ledger: kh / ghs
    QString openingPrefix; // number prefix of the opening registration: YS / YF
    QString openingText; // k_fkfs and k_djtxt of the opening registration
    QString openingNote; // k_note of the opening registration
    QString cashPrefix; // numbers of the party's money movements in the cash journal: SK / FK
    QString builtinCode = QStringLiteral("100001");

    // Texts the operator sees.
    QString emptyName; // "客户名称必须填写！"
    QString duplicateOnAdd; // question before adding a second party of one name
    QString duplicateOnModi; // question before renaming to a name in use
    QString hasBusiness; // delete refused: documents name the party
    QString builtinRefused; // delete refused: the built-in party
    QString askDelete; // delete question
    QString openingLocked; // modify refused: business came after the opening amount meanwhile

    // Every document table that names a party of this kind; while one of them
    // names a party, it stays.
    std::vector<DocumentTable> documents;

    bool isCustomer() const { return type == Type::Customer; }
    // The party table's column with this suffix: col("name") is kh_name.
    QString col(const char* suffix) const { return prefix + QLatin1Char('_') + QString::fromUtf8(suffix); }
};

const PartnerKind& customerKind();
const PartnerKind& supplierKind();

} // namespace kav
