#pragma once

#include <QString>
#include <QStringList>

namespace kav {

// The files a build delivers into the program folder (report templates,
// import templates, the skin, help pages) are delivered the way the
// databases are: the program folder is where the shop works, and the
// report designer saves its templates there. A file is written where it is
// missing and never over a file the shop has changed.
//
// The folder keeps a manifest (kDeliveredManifest) of what each delivered
// file held when it was delivered. A file that still holds exactly that is
// the shop's unchanged copy, and a newer delivered file replaces it; a file
// that differs from its manifest entry, or that has none (a folder filled
// before the manifest existed), is the shop's own and stays.
inline const QString kDeliveredManifest = QStringLiteral("delivered.sha256");

struct Delivery {
    QStringList written; // missing, now delivered (paths relative to the program folder)
    QStringList replaced; // an unchanged earlier delivery, now the newer one
    QStringList kept; // the shop's own file, left as it is though the delivered one differs
};

// Delivers every file below `source` to the same relative path below
// `programDir`. Throws std::runtime_error when a file cannot be read or
// written; what was delivered before the failure stays recorded.
Delivery deliverFiles(const QString& source, const QString& programDir);

} // namespace kav
