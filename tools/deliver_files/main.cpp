// Delivers the program's shipped files (report templates, import templates,
// the skin, help pages) into a program folder: written where missing, a newer
// one over an earlier delivery the shop has not changed, never over a file
// the shop has changed (see platform/delivered_files.h). The build runs it
// every time; the folder is where ./run.sh works and the shop edits its
// templates.
//
//   deliver_files <program folder> <source folder>...

#include "platform/delivered_files.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: deliver_files <program folder> <source folder>...\n");
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    try {
        for (int i = 2; i < argc; ++i) {
            const kav::Delivery d = kav::deliverFiles(QString::fromLocal8Bit(argv[i]), programDir);
            for (const QString& f : d.kept)
                std::fprintf(stderr, "deliver_files: kept the shop's own %s (this build delivers another)\n",
                    f.toLocal8Bit().constData());
            if (!d.written.isEmpty() || !d.replaced.isEmpty())
                std::printf("deliver_files: %lld written, %lld replaced from %s\n", (long long)d.written.size(),
                    (long long)d.replaced.size(), argv[i]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deliver_files: %s\n", e.what());
        return 1;
    }
    return 0;
}
