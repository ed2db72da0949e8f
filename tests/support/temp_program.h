#pragma once

#include "core/session.h"

#include <QTemporaryDir>

#include <memory>

namespace kavtest {

// A temporary program folder with its data/ folder, and a Session on it.
// With an empty account set by default; the schema fixture fills it.
class TempProgram {
public:
    TempProgram();
    QString dir() const { return tmp_.path(); }
    QString path(const QString& rel) const { return tmp_.filePath(rel); }
    kav::Session& session() { return *session_; }
    kav::Db& db() { return session_->db(); }

    // Creates data/<name> as an empty SQLite file and opens it as the account set.
    void openEmptyAccountSet(const QString& name = QStringLiteral("qmv.mdb"));

    // Copies the shipped report templates into the folder's report/.
    void copyShippedTemplates() const;

private:
    QTemporaryDir tmp_;
    std::unique_ptr<kav::Session> session_;
};

}  // namespace kavtest
