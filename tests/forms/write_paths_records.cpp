// Write paths of the two-PC walk: operators, dictionaries, goods, bills of materials, imports and account sets.
#include "write_paths_walk.h"

namespace kavtest::writepaths {

std::vector<WritePath> pathsOfRecords()
{
    const auto open = openPath;
    const QString kKits = QStringLiteral("bills of materials: BomMeanwhileTest and BomTwoPcsTest play them against another PC; not "
                                         "driven by the walk");
    const QString kImport = QStringLiteral("an import from a file into the records: ImportFormsTest; not driven by the walk");
    const QString kGoods = QStringLiteral("goods: GoodsMeanwhileTest plays modify and delete against another PC; the walk's dialog "
                                          "driver does not drive the goods dialogs yet");
    const QString kOwnDraft = QStringLiteral("the unsaved rows of the add dialog itself");
    const QString kOwnPassword = QStringLiteral("the logged-in operator's own password");
    const QString kWholeLog = QStringLiteral("clears the operation log as a whole, reads no row");
    const QString kSets = QStringLiteral("account sets of the registry file, not of the set: AccountSetsMeanwhileTest");
    const QString kSmallDicts = QStringLiteral("a dictionary the walk has no maker of yet");
    const QString kOperators = QStringLiteral("operators: the walk has no maker yet (StaffMeanwhileTest)");
    return {
        open("TF_Admin", "", "修改", kOperators),
        open("TF_Admin", "", "删除", kOperators),
        open("TF_Cppl", "", "删除", kKits),
        open("TF_Cppl", "", "导入", kKits),
        open("TF_Cppl", "", "修改配料", kKits),
        open("TF_Cppl", "", "删除配料", kKits),
        open("TF_Cppl", "", "全部清除", kKits),
        open("TF_Cppl", "", "从Excel导入配料", kKits),
        open("TF_Cppl", "", "导入、导出", kKits),
        open("TF_Cppl_Add2", "", "从Excel导入配料", kKits),
        open("TF_Cppl_Add2", "", "配料导入、导出", kKits),
        open("TF_Cppl_Add2", "", "修改(F9)", kKits),
        open("TF_Cppl_Add2", "", "删除(Del)", kKits),
        open("TF_Ggxh", "", "删除", kSmallDicts),
        open("TF_Ghsgl", "", "导入", kImport),
        open("TF_HJxx", "", "删除", kSmallDicts),
        open("TF_Khgl", "", "导入", kImport),
        open("TF_Nzjs", "", "删除", kSmallDicts),
        open("TF_PwdModi", "", "修改(F5)", kOwnPassword),
        open("TF_Spxxgl", "", "修改", kGoods),
        open("TF_Spxxgl", "", "删除", kGoods),
        open("TF_Spxxgl", "", "导入", kImport),
        open("TF_Spxxgl", "", "导入商品单价", kImport),
        open("TF_Spxxgl", "", "其他导入操作", kImport),
        open("TF_Spxxgl_Add", "商品基本信息", "清除", kOwnDraft),
        open("TF_Spxxgl_Add", "辅助单位", "修改", kOwnDraft),
        open("TF_Spxxgl_Add", "辅助单位", "删除", kOwnDraft),
        open("TF_Spxxgl_Dele", "", "确认删除(F5)", kSubDialog),
        open("TF_Spxxgl_JmModi", "", "保存(F5)", kSubDialog),
        open("TF_Spxxgl_Pfj", "", "保存(F5)", kSubDialog),
        open("TF_Spxxgl_Pfj", "全部商品", "保存(F5)", kSubDialog),
        open("TF_Spxxgl_Pic", "", "保存", kSubDialog),
        open("TF_Tmdy", "", "修改", kSmallDicts),
        open("TF_Tmdy", "", "删除", kSmallDicts),
        open("TF_User2", "", "修改(F9)", kSubDialog),
        open("TF_ViewLog", "", "清空", kWholeLog),
        open("TF_Ztgl", "", "修改", kSets),
        open("TF_Ztgl", "", "从帐套备份文件恢复数据", kSets),
        open("TF_Ztgl", "", "备份恢复", kSets),
        open("TF_Ztgl", "", "删除", kSets),
    };
}

} // namespace kavtest::writepaths
