#pragma once

#include "core/lookups.h"

#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// The catalogue of print templates (qmv_bbgl) that the template window lists,
// and the template files under report/ that its rows name.
class ReportCatalogue {
public:
    ReportCatalogue(Session& session, Prompt& prompt);

    // The group filter's items: "所有类型" and the six groups.
    static QStringList groups();
    // The rows of the group at position `index` of the filter (0 for all);
    // the sixth group is stored as group number 6.
    static SqlQuery listQuery(int index);

    // "读取报表信息": after the question, the catalogue is made again from
    // its default rows. False when answered No.
    bool rebuild();

    // The template file a catalogue row names, inside report/ of the program
    // folder; empty (and told) when the name could lead elsewhere.
    QString templatePath(const QString& file);

private:
    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
