#pragma once

#include "masterdata/partners/forms/partner_dictionary_dialog.h"

namespace kav {

// The supplier types "基本资料设置" with its page "供货商类型设置". Left with
// "退出" it is accepted, and its opener applies the current type.
class TF_Ghsgl_Type : public PartnerDictionaryDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Type(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

protected:
    bool saveEntry(const ShownRow& entry, const QString& name, bool isDefault) override;
    bool deleteEntry(const ShownRow& entry) override;
    QString tableName() const override { return QStringLiteral("qmv_ghstype"); }
    QString nameField() const override { return QStringLiteral("gt_name"); }
    QString defaultField() const override { return QStringLiteral("gt_default"); }
};

} // namespace kav
