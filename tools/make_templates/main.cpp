// Writes the Excel import templates into a folder: the build's delivery stage,
// from which they are delivered into the program's 模板文件 folder, so the
// link "软件提供的Excel模板" of every import finds its workbook. The build runs
// it whenever it is relinked, that is when the templates' definitions change.

#include "masterdata/imports/import_templates.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_templates <folder> [stamp]\n");
        return 2;
    }
    try {
        const int n = kav::writeImportTemplates(args.at(1));
        if (args.size() > 2) {
            QFile stamp(args.at(2));
            if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
                stamp.write(QByteArray::number(n) + '\n');
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
