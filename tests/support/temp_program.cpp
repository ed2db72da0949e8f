/*
 * Makes a throwaway program folder for a test. The data folder must exist before the Session is
 * built on it, and an account set is created as a file before the session connects to it.
 */
#include "temp_program.h"

#include <QDir>
#include <QFile>

namespace kavtest {

TempProgram::TempProgram()
{
    QDir(tmp_.path()).mkpath(QStringLiteral("data"));
    session_ = std::make_unique<kav::Session>(tmp_.path());
}

void TempProgram::openEmptyAccountSet(const QString& name)
{
    kav::Db probe;
    probe.open(session_->dm().dataFile(name), false);
    probe.close();
    session_->dm().connectDb(name);
}

void TempProgram::copyShippedTemplates() const
{
    QDir().mkpath(path(QStringLiteral("report")));
    const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
    // QFile::copy does not overwrite, so a template already in the report folder stays as it is.
    for (const QString& f : shipped.entryList({ QStringLiteral("*.fr3") }, QDir::Files))
        QFile::copy(shipped.filePath(f), path(QStringLiteral("report/") + f));
}

}  // namespace kavtest
