#include "temp_program.h"

#include <QDir>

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

}  // namespace kavtest
