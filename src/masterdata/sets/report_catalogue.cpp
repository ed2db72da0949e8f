/*
 * Lists the print-template catalogue through a query per filter position, remakes the catalogue
 * table once the operator agrees, and turns a row's file name into a path under report/.
 */
#include "masterdata/sets/report_catalogue.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "platform/file_names.h"

#include <QDir>

namespace kav {

ReportCatalogue::ReportCatalogue(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

QStringList ReportCatalogue::groups()
{
    return { QStringLiteral("所有类型"), QStringLiteral("进货管理"), QStringLiteral("销售管理"),
        QStringLiteral("库存管理"), QStringLiteral("往来账款"), QStringLiteral("统计报表"),
        QStringLiteral("系统设置") };
}

SqlQuery ReportCatalogue::listQuery(int index)
{
    SqlQuery q;
    q.sql = QStringLiteral("select * from qmv_bbgl ");
    // Positions 1 to 6 are stored as 0, 1, 2, 3, 4 and 6, so 进货管理 at position 1 filters on 0;
    // position 0 adds no filter.
    if (index > 0) {
        // There is no group 5: the last group is stored as 6.
        const int group = index - 1 == 5 ? 6 : index - 1;
        q.sql += QStringLiteral(" where b_lx=? ");
        q.params = { group };
    }
    q.sql += QStringLiteral(" order by b_lx,id");
    return q;
}

bool ReportCatalogue::rebuild()
{
    if (!prompt_.ask(QStringLiteral("您确定要读取默认报表吗？")))
        return false;
    Transaction tx(session_.db());
    createBbglTable(session_.dm());
    tx.commit();
    return true;
}

QString ReportCatalogue::templatePath(const QString& file)
{
    const QString name = file.trimmed();
    // Tested on the trimmed name before joining, so a refused name never becomes a path; the
    // message shows the name as passed in.
    if (!isPlainFileName(name)) {
        prompt_.info(QStringLiteral("报表文件名称无效：") + file);
        return QString();
    }
    return QDir(session_.programDir()).filePath(QStringLiteral("report/") + name);
}

} // namespace kav
