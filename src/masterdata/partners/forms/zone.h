#pragma once

#include "masterdata/partners/forms/partner_dictionary_dialog.h"

namespace kav {

// The area list "基本资料设置" with its one page "所属地区设置".
class TF_Zone : public PartnerDictionaryDialog {
    Q_OBJECT
public:
    TF_Zone(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

protected:
    bool saveEntry(const ShownRow& entry, const QString& name, bool isDefault) override;
    bool deleteEntry(const ShownRow& entry) override;
    QString tableName() const override { return QStringLiteral("qmv_zone"); }
    QString nameField() const override { return QStringLiteral("z_name"); }
    QString defaultField() const override { return QStringLiteral("z_default"); }
    void searchChanged(const QString& text) override;
};

// The area columns every area grid shows.
std::vector<GridColumn> zoneColumns(bool withDefault);

} // namespace kav
