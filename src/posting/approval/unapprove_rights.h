#pragma once

#include <QString>

namespace kav {

class Session;

// Whether the operator holds the right to un-approve the number's kind (by
// its first two letters, as unCheckByNumber); false for any other prefix. A
// window offers un-approval only then.
bool mayUnapproveNumber(Session& session, const QString& djh);

} // namespace kav
