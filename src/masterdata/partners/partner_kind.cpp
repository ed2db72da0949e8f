#include "masterdata/partners/partner_kind.h"

namespace kav {

const PartnerKind& customerKind()
{
    static const PartnerKind k = [] {
        PartnerKind p;
        p.type = PartnerKind::Type::Customer;
        p.table = QStringLiteral("qmv_khxx");
        p.prefix = QStringLiteral("kh");
        p.ledgerType = QStringLiteral("kh");
        p.openingPrefix = QStringLiteral("YS");
        p.openingText = QStringLiteral("期初应收款");
        p.openingNote = QStringLiteral("客户的期初应收款");
        p.cashPrefix = QStringLiteral("SK");
        p.emptyName = QStringLiteral("客户名称必须填写！");
        p.duplicateOnAdd = QStringLiteral("客户已经存在，确认重复添加吗？");
        p.duplicateOnModi = QStringLiteral("客户已经存在，确认可以重复吗？");
        p.hasBusiness = QStringLiteral("该客户已发生过业务，不能删除！");
        p.openingLocked = QStringLiteral("该客户已发生业务，期初应收不能再修改，本次操作没有保存！");
        p.builtinRefused = QStringLiteral("该客户为系统内置客户，不能删除！");
        p.askDelete = QStringLiteral("您确定要删除当前客户吗！");
        const QString kh = QStringLiteral("kh_sn");
        // Sales bills and point-of-sale bills, and besides them sales returns,
        // sales orders, exchanges, repair orders, configuration sheets and
        // stock-out documents: the pending and query lists join their headers
        // to the customer, so deleting a customer they still name would make
        // those documents vanish from every list.
        for (const char* t :
            { "qmv_lsxsd", "qmv_xsthd", "qmv_xsd", "qmv_posxsd", "qmv_xshhd", "qmv_wxd", "qmv_pzzc", "qmv_ckd" })
            p.documents.push_back({ QString::fromUtf8(t), kh });
        return p;
    }();
    return k;
}

const PartnerKind& supplierKind()
{
    static const PartnerKind k = [] {
        PartnerKind p;
        p.type = PartnerKind::Type::Supplier;
        p.table = QStringLiteral("qmv_ghsxx");
        p.prefix = QStringLiteral("ghs");
        p.ledgerType = QStringLiteral("ghs");
        p.openingPrefix = QStringLiteral("YF");
        p.openingText = QStringLiteral("期初应付款");
        p.openingNote = QStringLiteral("供货商的期初应付款");
        p.cashPrefix = QStringLiteral("FK");
        p.emptyName = QStringLiteral("供货商名称必须填写！");
        p.duplicateOnAdd = QStringLiteral("供货商名称已经存在，确认重复添加吗？");
        p.duplicateOnModi = QStringLiteral("供货商名称已经存在，确认可以重复吗？");
        p.hasBusiness = QStringLiteral("该供货商已发生过业务，不能删除！");
        p.openingLocked = QStringLiteral("该供货商已发生业务，期初应付不能再修改，本次操作没有保存！");
        p.builtinRefused = QStringLiteral("该供货商为系统内置供货商，不能删除！");
        p.askDelete = QStringLiteral("您确定要删除当前供货商吗！");
        const QString ghs = QStringLiteral("ghs_sn");
        // Purchase receipts, and besides them purchase returns, purchase orders
        // and stock-in documents: the pending and query lists join their
        // headers to the supplier, so deleting a supplier they still name
        // would make those documents vanish from every list.
        for (const char* t : { "qmv_jhd", "qmv_thd", "qmv_cgd", "qmv_rkd" })
            p.documents.push_back({ QString::fromUtf8(t), ghs });
        return p;
    }();
    return k;
}

} // namespace kav
