#include "platform/excel/sheet_data.h"

namespace kav {

CellKind cellKind(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return CellKind::Empty;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return CellKind::Number;
    case QMetaType::Bool:
        return CellKind::Boolean;
    default:
        return v.toString().isEmpty() ? CellKind::Empty : CellKind::Text;
    }
}

}  // namespace kav
