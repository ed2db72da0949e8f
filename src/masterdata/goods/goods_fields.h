#pragma once

#include <QString>

#include <array>

namespace kav {

// What the goods add and modify dialogs hold: the texts and numbers the
// operator typed or picked. The category is kept by the editor, because it
// can only be chosen in the category panel.
struct GoodsFields {
    QString code;
    QString name;
    QString barcode;
    QString unit;
    QString modelNo;
    QString colour;
    QString shelf;
    QString maker;
    QString note;
    double minStock = 0;
    double jj = 0; // preset purchase price
    double sj = 0; // preset sale price
    std::array<double, 5> levels {}; // wholesale prices of levels 1 to 5
    double lsj = 0; // retail price
    double openingQty = 0;
    QString openingWarehouse; // code of the opening warehouse
    int commissionKind = 0; // 0 none, 1 per piece, 2 share of the amount, 3 share of the profit
    double commission = 0;
    bool gift = false;
    bool fixedCost = false;
    bool nameCheck = false; // "重名提醒"
    bool sameCommissionForCategory = false; // "当前类别采用相同提成" (modify only)
    QString photoFile; // an image file chosen with "浏览"
};

// The commission kinds' captions, in index order.
inline const QString kCommissionKinds[4] = { QStringLiteral("不提成"), QStringLiteral("按件数提成"),
    QStringLiteral("按金额比例提成"), QStringLiteral("按毛利提成") };

} // namespace kav
