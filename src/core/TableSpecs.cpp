/*
 * Makes the caption functions of a detail spec; they hold copies of their strings and so outlive
 * the call.
 */
#include "core/TableSpecs.h"

#include "platform/db/Recordset.h"

namespace core {

std::function<QString(db::Recordset& row)> TableDetailSpec::captionOf(const QString& before, const QString& field,
                                                                      const QString& after)
{
    // With `before` "Detail for " and a field holding "Theft", the caption is "Detail for Theft".
    return [before, field, after](db::Recordset& row) -> QString { return before + row.Fields(field).toString() + after; };
}

std::function<QString(db::Recordset& row)> TableDetailSpec::fixedCaption(const QString& caption)
{
    return [caption](db::Recordset&) { return caption; };
}

} // namespace core
